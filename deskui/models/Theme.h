// The user-interface theme, 0 or 1, kept in theme.cnfg. Not a
// configuration model: nothing sends it and nothing creates it yet.
#pragma once

#include <QObject>

class Theme : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint8 currentTheme READ getTheme WRITE setTheme NOTIFY themeChanged)
public:
    Theme();

    quint8 getTheme() const { return quint8(mTheme); }

public slots:
    void setTheme(quint8 newTheme);
    void test() { setTheme(1); }

signals:
    void themeChanged();

private:
    quint32 mTheme = 0;
};
