// Single-line text field of the edit boxes. It types nothing by itself:
// owners feed keys through processKeyEvent. A focused field routes the hook
// switch (F20) and the programmable keys (F1..F19); key releases go on to
// the parent.
#pragma once

#include <QLineEdit>
#include <QPoint>

class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    LineEdit(unsigned int x, unsigned int y, unsigned int width, unsigned int height, QWidget *parent,
             unsigned char index);
    ~LineEdit() override;

    void processKeyEvent(QKeyEvent *event);

signals:
    void sigFocusChange(quint8 index, bool isFocusIn, bool forceFocus);
    void sigMouseClickedOnLineEdit(quint8 index);
    void sigLineEditPress(quint8 index);
    void sigLineEditRelease(quint8 index);
    void sigMouseDoubleClicked(quint8 index);
    void sigKeyPress(QKeyEvent *event);

public slots:
    void slotSelectedTextChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The line edit of Qt 6 takes key releases; these go on to the parent
    // (the window hangs up on the hook's release).
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPoint pressPos;
    quint8 index;
    bool isPressed = false;
};
