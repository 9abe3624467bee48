// Test helper: collects the Qt messages written while it lives.
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

struct CapturedLine {
    QtMsgType type;
    std::string text;
};

// Captures share one static list, and constructing another empties it, so a nested capture
// discards what the outer one had collected.
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        old_ = qInstallMessageHandler(&LogCapture::handler);
    }
    // Puts back the handler that was active before, so captures must end in reverse order of
    // creation.
    ~LogCapture() { qInstallMessageHandler(old_); }

    // Static because Qt's message handler is a plain function without an object.
    static std::vector<CapturedLine> &lines()
    {
        static std::vector<CapturedLine> all;
        return all;
    }
    // Texts only, in order.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const CapturedLine &l : lines())
            out.push_back(l.text);
        return out;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
    {
        lines().push_back({type, msg.toStdString()});
    }
    QtMessageHandler old_;
};
