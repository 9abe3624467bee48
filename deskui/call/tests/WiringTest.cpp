// The controller resolves every wire and by-name call of both handlers; a
// handler whose member drifted shows in its unresolved list.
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
    // Models not built in this test are listed.
    EXPECT_TRUE(ctl->unresolved().contains("Contact (missing)"));
}

TEST_F(Wiring, ADriftedHandlerIsListed)
{
    AppController::setObjectFactory("DigitMsgHandler", [] { return new QObject; });
    AppModel other;
    AppController second(nullptr, &other);
    EXPECT_TRUE(second.unresolved().contains("DigitMsgHandler DigitLink"));
    EXPECT_TRUE(second.unresolved().contains("DigitMsgHandler resumeSending()"));
    EXPECT_FALSE(NamesHandler(second.unresolved(), "CallHandler"));
}

}  // namespace
