// The controller reaches both handlers through their links; a handler
// without its link shows in the unresolved list.
#include "GuiLink.h"

#include <QStringList>

namespace {

bool NamesHandler(const QStringList &ends, const QString &handler)
{
    for (const QString &e : ends)
        if (e.startsWith(handler + QLatin1Char(' ')))
            return true;
    return false;
}

using Wiring = GuiLink;

TEST_F(Wiring, BothHandlersResolve)
{
    EXPECT_FALSE(NamesHandler(ctl->unresolved(), "CallHandler")) << ctl->unresolved().join("\n").toStdString();
    EXPECT_FALSE(NamesHandler(ctl->unresolved(), "DigitMsgHandler")) << ctl->unresolved().join("\n").toStdString();
}

TEST_F(Wiring, ADriftedHandlerIsListed)
{
    AppController::setObjectFactory("DigitMsgHandler", [] { return new QObject; });
    AppModel other;
    AppController second(nullptr, &other);
    EXPECT_TRUE(second.unresolved().contains("DigitMsgHandler DigitLink"));
    EXPECT_FALSE(NamesHandler(second.unresolved(), "CallHandler"));
}

}  // namespace
