// The start-up screen (480 x 272): the logo, one status line following the
// UI state with an alert picture in front of it for errors, and the
// settings icon that leads to the start-up settings menu.
#pragma once

#include "StartupBase.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>

class Image;
class TextLabel;

class Startup : public StartupBase {
    Q_OBJECT
public:
    explicit Startup(QWidget *parent);
    ~Startup() override;

    Q_INVOKABLE void changeVisibility(bool visible) override;

    // Parts, for tests and screenshots.
    Image *logoImage() const { return logo; }
    Image *settingsIcon() const { return settingIcon; }
    Image *alertIcon() const { return alertImage; }
    QWidget *textBox() const { return textArea; }
    TextLabel *statusText() const { return status; }
    QString conflictMac() const { return conflictMacText; }

public slots:
    void slotIPConflictMacAdd(QString macAddress);
    void slotServerIPChange();
    void slotCurrentStateChanged(quint8 state);
    void slotSettingIconImagePressed();
    void slotSettingIconImageReleased();
    void slotSettingIconImageClicked();

private:
    enum Layout { Progress, Alert, Unchanged };
    void showProgress(bool settingsShown, const QString &text);
    void showAlert(const QString &picture, const QString &text);

    QString conflictMacText;
    Image *logo = nullptr;
    Image *settingIcon = nullptr;
    Image *alertImage = nullptr;
    QWidget *textArea = nullptr;
    TextLabel *status = nullptr;
    QList<QMetaObject::Connection> connections;
};
