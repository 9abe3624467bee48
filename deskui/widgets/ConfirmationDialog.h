// Question box over a dim layer: a message of up to two lines and Yes/No
// picture buttons (or one of them). The answer goes out as a signal while
// the dialog still shows; then it hides. The layer takes every touch, so
// nothing below the dialog sees one.
#pragma once

#include <QString>
#include <QWidget>

class IconButton;
class Rectangle;
class TextLabel;

class ConfirmationDialog : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool showYes MEMBER showYes)
    Q_PROPERTY(bool showNo MEMBER showNo)
public:
    ConfirmationDialog(QWidget *parent, bool showYes, bool showNo, QString message, QString yesText, QString noText);
    ~ConfirmationDialog() override;

    // Which buttons the constructor laid out; read only then.
    bool showYes;
    bool showNo;

    Q_INVOKABLE void changeMessage(QString message);
    Q_INVOKABLE void changeNoButtonText(QString text);
    Q_INVOKABLE QString getMessageText() const;

    Rectangle *box() const { return boxRect; }
    Rectangle *buttonBar() const { return bar; }
    IconButton *yesButton() const { return yes; }
    IconButton *noButton() const { return no; }
    TextLabel *messageLabel() const { return message; }

signals:
    void sigYesClicked();
    void sigNoClicked();

public slots:
    void slotSigYesClicked();
    void slotSigNoClicked();
    // Captions back to the translated "Yes" and "No".
    void slotLanguageChanged();

private:
    Rectangle *backdrop = nullptr;
    Rectangle *boxRect = nullptr;
    TextLabel *message = nullptr;
    Rectangle *bar = nullptr;
    IconButton *yes = nullptr;
    IconButton *no = nullptr;
};
