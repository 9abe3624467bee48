// Gallery pages of the on-screen keyboards: letters, both symbol pages, a
// masked password and the keypad.
#include "GalleryPages.h"

#include "LineEdit.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Configures the keyboard completely before changeVisibility brings it up, and returns it so that
// a page can go on to switch its layout or type.
QwertyAlphaNumeric *OpenLetters(QWidget *page, const QString &title, const QString &value, bool pwd)
{
    auto *k = new QwertyAlphaNumeric(0, 0, page, false);
    k->setFieldTitle(title);
    k->setFieldLength(32);
    k->setFieldValueText(value);
    k->setPwdMode(pwd);
    k->changeVisibility(true);
    return k;
}

void BuildLetters(QWidget *page)
{
    OpenLetters(page, QStringLiteral("Contact name"), QStringLiteral("Anna Berg"), false);
}

void BuildSymbols(QWidget *page)
{
    QwertyAlphaNumeric *k = OpenLetters(page, QStringLiteral("Server address"), QStringLiteral("sip.example.net"), false);
    // Calls the slot directly to leave the letters for the first symbol page.
    k->slotChangeQwertyKeyPadRect();
}

void BuildSymbols2(QWidget *page)
{
    BuildSymbols(page);
    // BuildSymbols returns nothing, so the keyboard is found again through the page's object tree.
    // This relies on it being the only QwertyAlphaNumeric there.
    page->findChild<QwertyAlphaNumeric *>()->slotNumShiftPressed();
}

void BuildPassword(QWidget *page)
{
    QwertyAlphaNumeric *k = OpenLetters(page, QStringLiteral("Wi-Fi password"), QStringLiteral("blue-kite"), true);
    // The field takes keys only while it has the focus.
    page->show();
    // activateWindow only asks the window system, which may answer later or not at all;
    // setActiveWindow makes Qt treat the page as active at once. The order is show, activate,
    // focus, then the key. The later show in main finds the window already visible.
    page->activateWindow();
    QApplication::setActiveWindow(page);
    k->changeFocus(true);
    k->slotKeyPressed(QStringLiteral("7"));
}

void BuildKeypad(QWidget *page)
{
    // The keypad is a different class from the letter keyboard, so it is set up here and not
    // through OpenLetters.
    auto *k = new QwertyPureNumeric(0, 0, page, false);
    k->setFieldTitle(QStringLiteral("Call forward number"));
    k->setFieldLength(32);
    k->setFieldValue(QStringLiteral("+4930123"));
    // Of the four special keys only the dot is switched off; plus has to be on to suit the sample
    // number, which begins with one.
    k->dotFieldEnable(false);
    k->plusFieldEnable(true);
    k->hashFieldEnable(true);
    k->starFieldEnable(true);
    k->setEditMode(7);
    k->changeVisibility(true);
}

const bool registered = RegisterGalleryPage("qwerty", QSize(480, 272), BuildLetters) &&
                        RegisterGalleryPage("qwertysymbols", QSize(480, 272), BuildSymbols) &&
                        RegisterGalleryPage("qwertysymbols2", QSize(480, 272), BuildSymbols2) &&
                        RegisterGalleryPage("qwertypassword", QSize(480, 272), BuildPassword) &&
                        RegisterGalleryPage("keypad", QSize(480, 272), BuildKeypad);

}  // namespace
