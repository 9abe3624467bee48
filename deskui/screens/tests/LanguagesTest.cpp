// Each language's catalogue reaches the windows deskui builds: after a
// language change their titles, captions and buttons read that language,
// and English comes back.
#include "FeatureWindowFixture.h"

#include "Button.h"
#include "CallFeature.h"
#include "CallLog.h"
#include "CallForward.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "HotlineScreen.h"
#include "RowElement14.h"
#include "Phone.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "UserPassword.h"

#include <functional>

namespace {

// Adds only the language switch; the test gets its windows and their widgets through the
// FeatureWindowTest base.
class Languages : public FeatureWindowTest {
public:
    // The same number indexes Sample::shown and the codes table in the test, so it has to stay
    // within 0 to 5 there.
    void setLanguage(int language) { gPhoneDb->languageChanged(language); }
};

// One expected text: the feature to open, a name for failure traces, a reader for the widget and
// its wording in six languages.
struct Sample {
    int feature;
    const char *what;
    // Run only once the feature is open, so it looks the widget up afresh each time. The title
    // readers ignore the fixture pointer because they read the global gMenuTitleBar.
    std::function<QString(Languages *)> text;
    // The position is the language number, so reordering these texts would compare a window with
    // the wrong language.
    const char *shown[6];  // English, French, German, Spanish, Portuguese, Italian
};

TEST_F(Languages, EveryCatalogueReachesTheFeatureWindows)
{
    // Rows of one feature stand together, because the picture check below compares a row only with
    // the one before it.
    const Sample samples[] = {
        {16, "hotline title", [](Languages *) { return gMenuTitleBar->titleLine()->getText(); },
         {"Hotline", "Ligne directe", "Hotline", "Línea directa", "Linha direta", "Linea diretta"}},
        {16, "hotline type",
         [](Languages *t) { return t->win<HotlineScreen>(W_HOTLINE)->typeRow()->getValueText(); },
         {"Extension", "Poste", "Nebenstelle", "Extensión", "Extensão", "Interno"}},
        {28, "room monitoring title", [](Languages *) { return gMenuTitleBar->titleLine()->getText(); },
         {"Room Monitoring", "Surveillance de pièce", "Raum überwachen", "Vigilancia de sala", "Vigilância de sala",
          "Controllo ambiente"}},
        {28, "number caption",
         [](Languages *t) { return t->win<CallFeature>(W_CALL_FEATURE)->numberField()->getFieldText(); },
         {"Extension Number", "Numéro de poste", "Nebenstellennummer", "Número de extensión", "Número de extensão",
          "Numero interno"}},
        {28, "start button",
         [](Languages *t) { return t->win<CallFeature>(W_CALL_FEATURE)->actionButton()->captionLabel()->getText(); },
         {"Start", "Démarrer", "Start", "Iniciar", "Iniciar", "Avvia"}},
        {12, "forward when no reply",
         [](Languages *t) { return t->win<CallForward>(W_CALL_FORWARD)->typeRow(2)->mainLabel()->getText(); },
         {"When no-reply", "Si pas de réponse", "Bei keiner Antwort", "Si no contesta", "Se sem resposta",
          "Se nessuna risposta"}},
        {12, "forward when busy or no reply",
         [](Languages *t) { return t->win<CallForward>(W_CALL_FORWARD)->typeRow(3)->mainLabel()->getText(); },
         {"When busy or no-reply", "Si occupé ou sans réponse", "Bei besetzt/keiner Antwort",
          "Si ocupado o sin respuesta", "Se ocupado ou sem resposta", "Se occupato o senza risposta"}},
        {33, "old password caption",
         [](Languages *t) { return t->win<UserPassword>(W_USER_PASSWORD)->oldRow()->getFieldText(); },
         {"Old Password", "Ancien mot de passe", "Altes Kennwort", "Contraseña anterior", "Palavra-passe antiga",
          "Vecchia password"}},
        {33, "save button",
         [](Languages *t) { return t->win<UserPassword>(W_USER_PASSWORD)->saveButton()->captionLabel()->getText(); },
         {"Save", "Enregistrer", "Speichern", "Guardar", "Guardar", "Salva"}},
        {7, "call logs button",
         [](Languages *t) { return t->win<CallLog>(W_CALL_LOG)->topRightButton()->captionLabel()->getText(); },
         {"Delete All", "Tout effacer", "Alle löschen", "Borrar todo", "Apagar tudo", "Elimina tutto"}},
    };
    const char *const codes[] = {"en", "fr", "gr", "sp", "pr", "it"};
    start({7, 12, 13, 16, 28, 33});
    // English, number 0, comes last so that its texts are checked after a switch back from
    // Italian, not merely as a starting state.
    for (int language : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        // No row uses feature 0, so the first row of each language takes a picture.
        int shot = 0;
        for (const Sample &s : samples) {
            SCOPED_TRACE(s.what);
            host()->openWindow(s.feature);
            // For language 2 the "hotline type" row expects "Nebenstelle". A mismatch does not end
            // the test, so the window is still closed and the remaining rows still run.
            EXPECT_EQ(s.text(this), QString::fromUtf8(s.shown[language]));
            // One picture per run of equal features: the ten rows give five for each language, for
            // example language_gr_28 at the "room monitoring title" row but not at the two rows
            // after it.
            if (s.feature != shot)
                GrabToPng(window, QStringLiteral("language_%1_%2").arg(codes[language]).arg(s.feature));
            shot = s.feature;
            host()->closeFeature(true);
        }
    }
}

}  // namespace
