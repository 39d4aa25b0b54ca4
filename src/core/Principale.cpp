/*
 * Supplies the built-in starting data of the settings: two tables of fields, a list of region
 * lines, a site address, and one change object for the whole process. The tables, the region list
 * and the address are produced anew on each call and returned by value. Only Changements hands out
 * shared state, by reference. The functions do not call one another, need no order of calls, and
 * neither read nor write the stored settings.
 */
#include "core/Principale.h"

namespace {
// One-letter kinds keep the tables below readable. The unnamed namespace confines such short names
// to this translation unit, so they cannot clash at link time.
constexpr GenreChamp T = GenreChamp::Texte;
constexpr GenreChamp C = GenreChamp::Coche;
}  // namespace

// The object is built on the first call, so it can be used even during static initialisation. The
// language guards only that construction against concurrent threads, not later use of the object.
// Every caller gets the same instance: a change made through one reference is seen through all the
// others.
ChangementsPrincipale& Principale::Changements() {
  static ChangementsPrincipale changements;
  return changements;
}

// An entry's name serves as its key in the stored key=value lines, so renaming one cuts it off
// from values already saved. Order counts too: the settings text has one line per field in group
// order, so moving an entry changes that text.
GroupeParametres GroupePublicDeConception() {
  // Entries are positional: name, kind, then an optional starting text. Numbers are given as text
  // as well, such as "20" for TVA or "60" for DelaiRequeteWeb, so code that calculates with them
  // must convert them first.
  return GroupeParametres{
      {"ModeSynchro", C},      {"ServeurSynchro", T},      {"ChampsAffaire", T},     {"Descriptifaffaire", T},
      {"Rib", T},              {"NomActionPerso", T},    {"TermesActions", T},
      {"LibelleFree5", T, "Personnalisable"},            {"LibelleFree4", T, "Personnalisable"},
      {"ObjetFax", T},         {"MailFax", T},           {"ObjetSMS", T},
      {"EmailSMS", T},         {"MAJDNLOut", C},         {"MAJDNLIn", C},
      {"Detail", T},           {"PremierMois", T, "1"},  {"Devise", T, "Eur"},
      {"CategoriesLourdes", T}, {"Alerte2", C},          {"Alerte1", C},
      {"EmailConnu1", T},      {"EmailConnu2", T},       {"Alerte3", C},
      {"EmailConnu3", T},      {"Alerte4", C},           {"EmailConnu4", T},
      {"Anal2", C},            {"Anal1", C},             {"Anal3", C},
      {"Anal4", C},            {"TVA", T, "20"},         {"LibelleFree3", T, "Personnalisable"},
      {"LibelleFree2", T, "Personnalisable"},            {"LibelleFree1", T, "Personnalisable"},
      {"LibelleFree0", T, "Domaine d'activité"},         {"CP", T},
      {"Adresse2", T},         {"Siret", T},             {"RaisonSociale", T},
      {"Ville", T},            {"Adresse1", T},          {"Naf", T},
      {"SiteWeb", T},          {"Fax", T},               {"Telephone", T},
      {"EmailSociete", T},
      // The image host of the templates' pictures.
      {"FtpImagesHote", T},    {"FtpImagesCompte", T},   {"FtpImagesMotDePasse", T},
      {"FtpImagesAdresse", T}, {"FtpImagesTls", C},      {"FtpImagesAutorites", T},
      // The company-register look-up: the register's address, and how long
      // its pages may take to come, in seconds.
      {"AdresseRegistre", T, "https://registre.brennix.fr"}, {"DelaiRequeteWeb", T, "60"},
      // The capture browser: its home page (empty: the maker's site), and the
      // User-Agent of the pages it asks itself (the home page and the links of
      // the company card).
      {"PageAccueilWeb", T},
      {"UserAgentCapture", T, "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"},
  };
}

// The rules on names and order are those of the group above.
GroupeParametres GroupePersoDeConception() {
  // Two checkboxes, AlerteActions and WE, carry a fourth value, 1. Their empty third value is
  // needed to reach that position, since positional initialisers cannot be skipped.
  return GroupeParametres{
      {"SousCat", C},            {"FrequenceSynchro", T, "15"}, {"UrlSMS", T},
      {"ChoixMenus", T},         {"EnvoiDirectMAPI", C},        {"MonService", T},
      {"RecupPJ", C},            {"ControleMAJ", C},            {"UseSSL", C},
      {"LDCommande", T},         {"UtiliserXLite", C},          {"GererReccurrents", C},
      {"AnteChrono", C},         {"CodeUtilisateurOut", T},     {"MotDePasseOut", T},
      {"UseGoogleAccount", C},   {"GoogleAccount", T},          {"GooglePass", T},
      {"ModeRapide", C},         {"NePasExecuterProcessus", C}, {"CDOAuth", T, "1"},
      {"AlerteActions", C, "", 1}, {"ConfirmMAJ", C},           {"WE", C, "", 1},
      {"IdentSMTP", C},          {"CheminDNL", T},              {"MAJOutlook", C},
      {"Numeroteur", C},         {"AlerteTousMails", C},        {"DejaVu", T},
      {"JoursMails", T, "0"},    {"JoursAlertes", T, "5"},      {"TypeEnvoi", T, "1"},
      {"PresentationNumero", C}, {"UtiliserSkype", C},          {"Utilisateur", T},
      {"SuiviEtendu", T, "SuiviEtendu"},                        {"CreactionProspect", C},
      {"MAJsuivi", C},           {"InterroMSO", C},             {"InterroPOP3", C},
      {"SMTP", T},               {"POP3", T},                   {"PorSMTP", T, "25"},
      {"PorPOP", T, "110"},      {"MotDePasse", T},             {"CodeUtilisateur", T},
      {"Identification", T},     {"MonEmail", T},               {"MaSignature", T},
      // The synchronisation identifier of the workstation.
      {"SN", T},
      // The CA file (PEM) the mail layer checks servers against; empty: the system's store.
      {"AutoritesMail", T},
      // Our Outlook: "absent" (none on this workstation) or "dav" (a CalDAV
      // and CardDAV server, its user and password, and a Maildir).
      {"OutlookServeur", T, "absent"}, {"OutlookDavAgenda", T},   {"OutlookDavCarnets", T},
      {"OutlookDavUtilisateur", T},    {"OutlookDavMotDePasse", T}, {"OutlookMaildir", T},
  };
}

QStringList RegionsDeConception() {
  // Names may hold accents and are decoded as UTF-8; codes are decoded as Latin-1, so keep them to
  // plain ASCII.
  static const char* const kRegions[][2] = {
      {"ALSACE", "67,68"},
      {"AQUITAINE", "24,33,40,47,64"},
      {"AUVERGNE", "03,15,43,63"},
      {"BASSE-NORMANDIE", "14,50,61"},
      {"BOURGOGNE", "21,58,71,89"},
      {"BRETAGNE", "22,29,35,56"},
      {"CENTRE", "18,28,36,37,41,45"},
      {"CHAMPAGNE-ARDENNE", "08,10,52,51"},
      {"CORSE", "2A,2B,20"},
      {"FRANCHE-COMTÉ", "25,70,39,90"},
      {"HAUTE-NORMANDIE", "27,76"},
      {"ILE-DE-FRANCE", "91,92,75,77,93,95,78,94"},
      {"LANGUEDOC-ROUSSILLON", "11,30,34,48,66"},
      {"LIMOUSIN", "19,23,87"},
      {"LORRAINE", "54,55,57,88"},
      {"MIDI-PYRÉNÉES", "09,12,32,31,65,46,81,82,32"},
      {"NORD-PAS-DE-CALAIS", "59,62"},
      {"PAYS-DE-LA-LOIRE", "44,49,53,72,85"},
      {"PICARDIE", "02,60,80"},
      {"POITOU-CHARENTES", "16,17,79,86"},
      {"PROVENCE-ALPES-CÔTE D'AZUR", "04,06,13,05,83,84"},
      {"RHÔNE-ALPES", "01,07,26,74,38,42,69,73"},
      {"DOM-TOM", "97,98"},
      {"Belgique", "BE"},
      {"Suisse", "CH"},
      {"Luxembourg", "LU"},
      {"", ""},
  };
  QStringList regions;
  // Padding puts the codes at index 30 of each line: "Belgique" has 8 characters, gets 22 spaces,
  // then "BE". Decoding comes before padding so that an accented letter counts as one character,
  // not two bytes. leftJustified does not shorten by default, so a name over 30 characters would
  // push its codes out of the column.
  for (const auto& [nom, codes] : kRegions)
    regions << QString::fromUtf8(nom).leftJustified(30, u' ') + QString::fromLatin1(codes);
  return regions;
}

QString SiteEditeurDeConception() {
  // The test is whether the variable exists, not whether it has content: set but empty, it gives
  // an empty address rather than the built-in one. It is read again at each call.
  if (qEnvironmentVariableIsSet("BRENNIX_SITE_EDITEUR")) return qEnvironmentVariable("BRENNIX_SITE_EDITEUR");
  return QStringLiteral("https://www.brennix.fr");
}
