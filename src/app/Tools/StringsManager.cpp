/*
 * Holds the interface texts by key and builds the link and sentence with which a card is shared.
 * kTable supplies English and French values, some of them read from Settings by builtInValue;
 * overrideStrings stores them in _strings and then lays the asset over them. setLocale changes
 * only currentLocale, so overrideStrings has to be called with the same language for the texts to
 * follow. The asset comes through a provider kept in the current ServiceOwner's configuration, not
 * in the StringsManager object.
 */
#include "app/Tools/StringsManager.h"

#include <utility>

#include "app/Settings.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "larkmoss/tools/StringTools.h"
#include "platform/base/Base64.h"

namespace app {

namespace {

// A value taken from the configuration when the table is filled.
enum class Source { Text, IntroText, FacebookTitle, TwitterTitle };

struct BuiltIn {
  const char* key;
  const char* en;
  // Null: the key has no French value.
  const char* fr;
  // Last and defaulted, so an ordinary row can leave it out; a row with another source has to fill
  // both text columns before it, even where one is not used.
  Source source = Source::Text;
};

// Row order matters only for a repeated key, where the later row wins. Some texts end in a space
// because a value is joined on directly: YOUR_EMAIL_WAS_SENT is followed by the address in
// CardSharing::showEmailResult. Placeholders such as %count% are spelled alike in both languages
// and have to stay so when a text is reworded.
const BuiltIn kTable[] = {
    {"MY_ORACLE_CARDS_READING", "My oracle cards reading", "Mon tirage de cartes"},
    {"READING_INTRO_TEXT", "", nullptr, Source::IntroText},
    {"READINGS", "READINGS", "TIRAGES"},
    {"BROWSE", "BROWSE", "PARCOURIR"},
    {"JOURNAL", "JOURNAL", "JOURNAL"},
    {"ABOUT", "ABOUT", "A PROPOS"},
    {"COMPLETE_COLLECTION", "COMPLETE COLLECTION", "COLLECTION COMPLETE"},
    {"1_CARD", "1 CARD", "1 CARTE"},
    {"2_CARDS", "2 CARDS", "2 CARTES"},
    {"3_CARDS", "3 CARDS", "3 CARTES"},
    {"5_CARDS", "5 CARDS", "5 CARTES"},
    {"11_CARDS", "11 CARDS", "11 CARTES"},
    {"BACK", "BACK", "RETOUR"},
    {"FB_APP_TITLE", "", "", Source::FacebookTitle},
    {"TWITTER_APP_TITLE", "", "", Source::TwitterTitle},
    {"JOURNAL_TITLE", "Journal", "Journal"},
    {"JOURNAL_EMPTY", "Your journal is empty", "Votre journal est vide"},
    {"ENTER_TOPIC", "Enter a topic here...", "Sujet du tirage..."},
    {"JOURNAL_ENTRY", "Journal entry", "Tirage"},
    {"JOURNAL_NO_TOPIC", "Reading", "Tirage"},
    {"JOURNAL_UPSIDE_DOWN", "(upside down)", "(renversée)"},
    {"EXPORT", "EXPORT", "EXPORTER"},
    {"IMPORT", "IMPORT", "IMPORTER"},
    {"JOURNAL_EXPORTED", "Journal exported", "Journal exporté"},
    {"JOURNAL_EXPORTED_TEXT", "Your journal was saved as %json% and as a book to print, %pdf%.",
     "Votre journal a été enregistré dans %json% et en livre à imprimer, %pdf%."},
    {"JOURNAL_IMPORT_QUESTION", "Import the readings of %file% into your journal?",
     "Importer les tirages de %file% dans votre journal ?"},
    {"JOURNAL_IMPORTED", "Journal imported", "Journal importé"},
    {"JOURNAL_IMPORTED_TEXT", "%count% readings were added to your journal.",
     "%count% tirages ont été ajoutés à votre journal."},
    {"JOURNAL_NO_EXPORT", "No export of the journal was found in %folder%.",
     "Aucun export du journal n'a été trouvé dans %folder%."},
    {"JOURNAL_TRANSFER_FAILED", "The journal could not be exported or imported",
     "Le journal n'a pas pu être exporté ou importé"},
    {"VIEW", "VIEW", "VOIR"},
    {"OK", "OK", "OK"},
    {"DELETE", "DELETE", "EFFACER"},
    {"CANCEL", "CANCEL", "ANNULER"},
    {"CONNECT", "CONNECT", "CONNEXION"},
    {"POST", "POST", "PUBLIER"},
    {"PLEASE_WAIT", "Please wait...", "Veuillez patienter..."},
    {"LOG_OUT", "LOG OUT", "DECONNEXION"},
    {"NOW_CONNECTED_AS", "You are now connected as ", "Vous êtes maintenant connecté en tant que "},
    {"TAP_POST_BUTTON_FB", "Tap the POST button to share this card on your Facebook wall.",
     "Touchez le bouton PUBLIER pour partager cette carte sur votre mur Facebook."},
    {"NOT_FB_CONNECTED", "You are not connected to Facebook.",
     "Vous n'êtes pas connecté à Facebook."},
    {"NOTE_FIRST_TIME_FB",
     "Note: the first time, Facebook will ask you to allow this app to post on your behalf.",
     "Remarque : la première fois, Facebook vous demandera d'autoriser cette application à "
     "publier en votre nom."},
    {"CONNECTING", "Connecting...", "Connexion..."},
    {"DISCONNECTING", "Disconnecting...", "Déconnexion..."},
    {"FB_POSTING_ERROR",
     "An error occurred while posting to Facebook. Please check your connection and try again.",
     "Une erreur s'est produite lors de la publication sur Facebook. Vérifiez votre connexion "
     "et réessayez."},
    {"FB_MESSAGE_POSTED", "Your message was posted on Facebook.",
     "Votre message a été publié sur Facebook."},
    {"TAP_POST_BUTTON_TWITTER", "Tap the POST button to share this card on Twitter.",
     "Touchez le bouton PUBLIER pour partager cette carte sur Twitter."},
    {"TWITTER_SHARING_INFO", "Your tweet will include a link to this card's reading.",
     "Votre tweet contiendra un lien vers le tirage de cette carte."},
    {"NOT_TWITTER_CONNECTED", "You are not connected to Twitter.",
     "Vous n'êtes pas connecté à Twitter."},
    {"NOTE_FIRST_TIME_TWITTER",
     "Note: the first time, Twitter will ask you to authorize this app to post on your behalf.",
     "Remarque : la première fois, Twitter vous demandera d'autoriser cette application à "
     "publier en votre nom."},
    {"TWITTER_CONNECTING_ERROR",
     "Could not connect to Twitter. Please check your connection and try again.",
     "Impossible de se connecter à Twitter. Vérifiez votre connexion et réessayez."},
    {"TWITTER_MESSAGE_POSTED", "Your tweet was posted.", "Votre tweet a été publié."},
    {"TWITTER_POSTING_ERROR",
     "An error occurred while posting to Twitter. Please check your connection and try again.",
     "Une erreur s'est produite lors de la publication sur Twitter. Vérifiez votre connexion et "
     "réessayez."},
    {"PLEASE_ENTER_EMAIL", "Please enter an email address to send this reading to:",
     "Veuillez saisir une adresse email de destination :"},
    {"YOUR_EMAIL_WAS_SENT", "Your email was sent to ", "Votre email a été envoyé à "},
    {"EMAIL_ERROR", "An error occured. Check the email address and connection.",
     "Une erreur s'est produite. Vérifiez l'adresse email et votre connexion."},
    {"FROM_OPTIONAL", "From (optional):", "De (facultatif) :"},
    {"SEND", "SEND", "ENVOYER"},
    {"SENDING_EMAIL", "Sending email...", "Envoi de l'email..."},
    {"SAVED_TO_JOURNAL", "Saved to your journal", "Enregistré dans votre journal"},
    {"READING_DELETED", "Reading deleted", "Tirage supprimé"},
    {"LINK_COPIED", "Link copied", "Lien copié"},
    {"COPY_LINK", "COPY LINK", "COPIER LE LIEN"},
    {"EMAIL_IN_MAIL_PROGRAM", "Your email is in your mail program",
     "Votre email est dans votre messagerie"},
    {"EMAIL_ADDRESS_EMPTY", "Please type the email address to send to.",
     "Veuillez saisir l'adresse email du destinataire."},
    {"EMAIL_ADDRESS_SEVERAL", "Please type one email address only.",
     "Veuillez saisir une seule adresse email."},
    {"EMAIL_ADDRESS_SPACE", "An email address cannot hold spaces.",
     "Une adresse email ne peut pas contenir d'espace."},
    {"EMAIL_ADDRESS_NO_AT",
     "An email address needs a name, then @, then a domain: name@example.com.",
     "Une adresse email se compose d'un nom, de @ et d'un domaine : nom@exemple.fr."},
    {"EMAIL_ADDRESS_BAD_NAME", "The part before @ holds a character an email address cannot have.",
     "La partie avant @ contient un caractère interdit dans une adresse email."},
    {"EMAIL_ADDRESS_BAD_DOMAIN", "The part after @ must be a domain such as example.com.",
     "La partie après @ doit être un domaine comme exemple.fr."},
    {"EMAIL_ADDRESS_TOO_LONG", "This email address is too long.",
     "Cette adresse email est trop longue."},
    {"EMAIL_FROM_TOO_LONG", "The sender name is too long: 64 characters at most.",
     "Le nom de l'expéditeur est trop long : 64 caractères au plus."},
    {"EMAIL_NO_CONNECTION", "The server could not be reached. Check your connection and try again.",
     "Le serveur est injoignable. Vérifiez votre connexion et réessayez."},
    {"EMAIL_NO_ANSWER", "The server did not answer in time. Please try again later.",
     "Le serveur n'a pas répondu à temps. Veuillez réessayer plus tard."},
    {"EMAIL_REFUSED_ADDRESS", "The server did not accept this email address. Please check it.",
     "Le serveur n'a pas accepté cette adresse email. Veuillez la vérifier."},
    {"EMAIL_REFUSED_FROM",
     "The server did not accept the sender name. Shorten it or leave it empty.",
     "Le serveur n'a pas accepté le nom de l'expéditeur. Raccourcissez-le ou laissez-le vide."},
    {"EMAIL_REFUSED_TOPIC", "The topic of this reading is too long to be sent.",
     "Le sujet de ce tirage est trop long pour être envoyé."},
    {"EMAIL_REFUSED_LIMIT", "Too many emails were sent from here for now. Please try again later.",
     "Trop d'emails ont été envoyés d'ici pour le moment. Veuillez réessayer plus tard."},
    {"EMAIL_REFUSED_DELIVERY", "The server could not deliver the email. Please try again later.",
     "Le serveur n'a pas pu remettre l'email. Veuillez réessayer plus tard."},
    {"EMAIL_REFUSED_BUSY", "The server is busy. Please try again in a moment.",
     "Le serveur est occupé. Veuillez réessayer dans un instant."},
    {"EMAIL_REFUSED_REQUEST",
     "The server did not accept this request. Please update the application.",
     "Le serveur n'a pas accepté cette demande. Veuillez mettre à jour l'application."},
    {"EMAIL_SERVER_ERROR", "The server could not send the email. Please try again later.",
     "Le serveur n'a pas pu envoyer l'email. Veuillez réessayer plus tard."},
    {"EXIT", "EXIT", "QUITTER"},
    {"DO_YOU_WANT_TO_SAVE",
     "<p align='center'>\n<font size='60'>Do you want to save your reading to your journal "
     "before exiting?</font></p>",
     "<p align='center'>\n<font size='60'>Voulez-vous archiver votre tirage dans votre journal "
     "avant de quitter ?</font></p>"},
    {"DO_YOU_WANT_TO_DELETE_ENTRY", "Are you sure you want to delete this journal entry?",
     "Voulez-vous vraiment effacer ce tirage sauvegardé de votre journal ?"},
    {"YES", "YES", "Oui"},
    {"NO", "NO", "Non"},
    {"SAVE", "SAVE", "ARCHIVER"},
    {"ABOUT_THIS_CARD", "ABOUT THIS CARD: ", "A PROPOS DE CETTE CARTE : "},
    {"VERSION", "Version: ", "Version : "},
    {"RATE_THIS_APP", "Rate This App", "Notez cette application"},
    {"IF_YOU_LIKE_THIS_APP",
     "If you like this app, please spread the word and give it a good rating!\nThank you! :)",
     "Si vous aimez cette application, ce serait gentil de la partager et de lui donner une "
     "bonne note.\nMerci beaucoup ! :)"},
    {"RATE_NOW", "Rate Now", "Donner une note"},
    {"ASK_ME_LATER", "Ask Me Later", "Redemander plus tard"},
    {"DONT_ASK_AGAIN", "Don't Ask Again", "Ne plus demander"},
};

// A row without French text gives nothing for French, whatever its source; otherwise the source
// decides between Settings and the table. Nothing is not the same as an empty text:
// overrideStrings then leaves the key untouched, so a French fill after an English one keeps the
// English READING_INTRO_TEXT.
std::optional<std::string> builtInValue(const BuiltIn& entry, bool french) {
  if (french && !entry.fr) return std::nullopt;
  switch (entry.source) {
    case Source::IntroText:
      return std::string(Settings::READING_INTRO_TEXT);
    case Source::FacebookTitle:
      return french ? std::string(entry.fr) : Settings::FB_APP_TITLE();
    case Source::TwitterTitle:
      return french ? std::string(entry.fr) : Settings::TWITTER_APP_TITLE();
    case Source::Text:
      break;
  }
  // entry.fr cannot be null here when French is wanted: the test at the top has already returned,
  // and building a std::string from null is undefined.
  return std::string(french ? entry.fr : entry.en);
}

struct AssetProviderSlot {
  StringsManager::AssetProvider provider;
};

// Returns a reference into the configuration, so setAssetProvider can assign through it. The owner
// is looked up at each call: making another owner current changes the provider as well.
StringsManager::AssetProvider& assetProvider() {
  return larkmoss::tools::ServiceOwner::current()
      .configuration()
      .section<AssetProviderSlot>()
      .provider;
}

}  // namespace

// _strings starts empty, so getString finds nothing until overrideStrings has run.
StringsManager::StringsManager() : supportedLocale(Settings::supportedLocales()) {}

std::optional<std::string> StringsManager::getString(const std::string& id) const {
  // operator[] would insert missing keys and cannot be called on a const map. A key stored with an
  // empty text gives that text, so callers can tell it from a missing key.
  auto it = _strings.find(id);
  if (it == _strings.end()) return std::nullopt;
  return it->second;
}

// currentLocale is not checked against the new list; that takes another call of setLocale.
void StringsManager::setSupportedLocale(std::vector<std::string> langs) {
  supportedLocale = std::move(langs);
}

// With en and fr supported, fr is kept and de becomes en. The fallback is en even if the list
// lacks it.
void StringsManager::setLocale(const std::string& lang) {
  currentLocale =
      larkmoss::tools::StringTools::findStringInArray(lang, supportedLocale) ? lang : "en";
}

void StringsManager::overrideStrings(const std::string& lang) {
  // Holding the shared_ptr for the whole call keeps the document alive while the other overload
  // reads it through a raw pointer. With no provider set it stays null and only built-in texts are
  // stored.
  std::shared_ptr<pugi::xml_document> asset;
  if (assetProvider()) asset = assetProvider()();
  overrideStrings(lang, asset.get());
}

// Built-ins go first so that the asset can replace them; the other way round they would undo its
// values. _strings is not cleared, so a key that neither source gives keeps its earlier value,
// perhaps from another language. pAsset is only read during the call and may be null.
void StringsManager::overrideStrings(const std::string& lang, const pugi::xml_document* pAsset) {
  const bool french = lang == "fr";
  for (const BuiltIn& entry : kTable)
    if (std::optional<std::string> value = builtInValue(entry, french))
      _strings[entry.key] = std::move(*value);
  if (!pAsset) return;
  for (pugi::xml_node item : pAsset->document_element().children("String")) {
    pugi::xml_attribute id = item.attribute("id");
    // Without an id, value() gives an empty string, and all such items would land on one empty
    // key.
    if (!id) continue;
    // pugixml passes null nodes along, so a missing language child reads as an empty text. For an
    // item OK with only an fr child, an English fill reads nothing and keeps the built-in OK.
    // text() takes the first text or CDATA piece, so a value with markup has to be escaped or put
    // in CDATA.
    std::string value = item.child(french ? "fr" : "en").text().as_string();
    // Empty values are passed over, so an asset cannot blank out a built-in text. Of two items
    // with the same id, the later non-empty one wins.
    if (!value.empty()) _strings[id.value()] = std::move(value);
  }
}

// The wording follows currentLocale but the title follows the last overrideStrings, so both need
// the same language or the sentence mixes them. In English, title T and handle @m give "From T and
// @m. Full reading:" with the link directly after the colon. A missing title counts as empty.
std::string StringsManager::getDefaultTwitterText(int32_t pCardNumber) const {
  const std::string link = readingLink(pCardNumber, currentLocale);
  const std::string title = getString("TWITTER_APP_TITLE").value_or("");
  const std::string handle = Settings::MAKER_HANDLE();
  if (currentLocale == "fr") return title + " et " + handle + ". Tirage complet :" + link;
  return "From " + title + " and " + handle + ". Full reading:" + link;
}

// Packs card, key and language into one Base64 value at the end of the address. For card -12,
// language fr and a server path ending in /cards, the key is /cards with its slash and the payload
// is -12,/cards,true,fr.
std::string StringsManager::readingLink(int32_t pCardNumber, const std::string& pLocale) {
  const std::string path = Settings::SERVER_PATH();
  // The server path has to contain a slash: without one, rfind gives npos and substr throws
  // std::out_of_range.
  const std::string key = path.substr(path.rfind('/'));
  const std::string payload = std::to_string(pCardNumber) + "," + key + ",true," + pLocale;
  // Nothing is put between the parts, so the base path has to bring its own final slash.
  return Settings::SECURE_SERVER_BASE_PATH() + "apps/readingsurl/readingdata" +
         platform::Base64::encode(payload);
}

// Texts already stored stay as they are until overrideStrings is called again without an asset
// argument. An empty function leaves only the built-in texts to be stored.
void StringsManager::setAssetProvider(AssetProvider pProvider) {
  assetProvider() = std::move(pProvider);
}

}  // namespace app
