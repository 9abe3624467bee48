// Settings row for a value chosen from a list (480 x 50): caption at the
// left, the choice right-aligned (elided in the middle), an optional arrow,
// a separator along the bottom. A tap, or a press held for 800 ms, emits
// sigClicked once; the screen opens its list and writes the choice back
// with changeValueText.
#pragma once

#include "RowParts.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class Image;
class QMouseEvent;
class TextLabel;

class FieldComboIndicator : public QWidget {
    Q_OBJECT
public:
    FieldComboIndicator(int x, int y, QString name, QString caption, QString value, bool arrow, bool enabled,
                        QWidget *parent, int index, bool activeFocus);
    ~FieldComboIndicator() override;

    bool getEnable() const { return enabled; }
    void setEnable(bool on);
    bool getIsActiveFocus() const { return activeFocus; }
    void setIsActiveFocus(bool on);
    QString getFieldText() const;
    QString getValueText() const;

    QString getName() const { return name; }
    // The owner's current choice; the row never reads or changes it.
    int choiceIndex;
    int getIndex() const { return choiceIndex; }
    Image *pressPicture() const { return pressImg; }
    Image *arrowPicture() const { return arrowImg; }
    TextLabel *valueLabel() const { return value; }
    const RowPanel &content() const { return rowPanel; }

signals:
    void sigClicked();
    void sigIsActiveFocusChanged();

public slots:
    void slotPressAndHold();
    void changeFieldText(QString text);
    void changeValueText(QString text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void dropPressPicture();

    bool arrow;
    QString name;
    QTimer holdTimer;
    RowPanel rowPanel;
    Image *pressImg = nullptr;
    TextLabel *caption = nullptr;
    TextLabel *value = nullptr;
    Image *arrowImg = nullptr;
    bool enabled;
    bool activeFocus;
    TouchPlace touch;
};
