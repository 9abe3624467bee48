// The two options of Call Park (71) and Call Retrieve (25): personal or
// general park, personal or general orbit; the general orbit hands over to
// the call-feature window for its number.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

class RowElementType9;

class CallFeatureOptions : public FeatureWindowBase {
    Q_OBJECT
public:
    CallFeatureOptions(QWidget *parent, bool visible);
    ~CallFeatureOptions() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    bool processCallClicked() override;

    int statusValue = -1;
    RowElementType9 *firstOption() const { return option1; }
    RowElementType9 *secondOption() const { return option2; }

public slots:
    void slotOption1Clicked();
    void slotOption2Clicked();

private:
    QWidget optionRect;
    RowElementType9 *option1 = nullptr;
    RowElementType9 *option2 = nullptr;
};
