/*
 * Holds the fixed texts in two constant tables and picks one by language code. The entries are
 * matched to the fields of PageStrings by position alone, so a new text goes to the same place in
 * the struct and in both tables; two swapped entries still compile.
 */
#include "server/PageStrings.h"

namespace server {

namespace {

const PageStrings kEnglish = {
    "en",
    "Soltarin",
    "Your oracle card reading",
    "Your Soltarin oracle card reading",
    "An oracle card reading from ",
    "Topic",
    "Sent by",
    "Affirmations",
    "Alternative meanings",
    "About this card",
    "drawn upside down",
    "Read this card online",
    "An oracle card from Soltarin",
    "Draw your own cards with the Soltarin app",
    "More apps by Larkmoss",
    "This reading link is not valid.",
    "There is no page here.",
};

// The escapes keep the source in ASCII. The e-mails declare UTF-8, so the compiler's narrow
// character set has to be UTF-8 as well.
const PageStrings kFrench = {
    "fr",
    "Soltarin",
    "Votre tirage de cartes oracle",
    "Votre tirage de cartes oracle Soltarin",
    "Un tirage de cartes oracle de la part de ",
    "Sujet",
    "Envoy\u00e9 par",
    "Affirmations",
    "Autres significations",
    "\u00c0 propos de cette carte",
    "tir\u00e9e \u00e0 l'envers",
    "Lire cette carte en ligne",
    "Une carte oracle de Soltarin",
    "Tirez vos propres cartes avec l'application Soltarin",
    "Les autres applications de Larkmoss",
    "Ce lien de tirage n'est pas valide.",
    "Il n'y a pas de page ici.",
};

}  // namespace

const PageStrings& PageStrings::forLanguage(std::string_view code) {
  // "fr", "FR-ca" and "fr_CA" match, "fra" does not. The size tests come first, so no index passes
  // the end.
  bool french = code.size() >= 2 && (code[0] == 'f' || code[0] == 'F') &&
                (code[1] == 'r' || code[1] == 'R') &&
                (code.size() == 2 || code[2] == '-' || code[2] == '_');
  return french ? kFrench : kEnglish;
}

}  // namespace server
