// The two options of Call Park (71) and Call Retrieve (25): personal or
// general park, personal or general orbit; the general orbit hands over to
// the call-feature window for its number.
#pragma once

#include <QWidget>

class RowElementType9;

class CallFeatureOptions : public QWidget {
    Q_OBJECT
public:
    CallFeatureOptions(QWidget *parent, bool visible);
    ~CallFeatureOptions() override;

    Q_INVOKABLE void changeVisibility(bool flag);
    Q_INVOKABLE void changeFocus(bool flag);
    Q_INVOKABLE void processCallClicked();

    int statusValue = -1;
    RowElementType9 *firstOption() const { return option1; }
    RowElementType9 *secondOption() const { return option2; }

signals:
    void sigCallClicked();

public slots:
    void slotOption1Clicked();
    void slotOption2Clicked();

private:
    QWidget optionRect;
    RowElementType9 *option1 = nullptr;
    RowElementType9 *option2 = nullptr;
};
