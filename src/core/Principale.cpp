#include "core/Principale.h"

namespace {
constexpr GenreChamp T = GenreChamp::Texte;
constexpr GenreChamp C = GenreChamp::Coche;
}  // namespace

ChangementsPrincipale& Principale::Changements() {
  static ChangementsPrincipale changements;
  return changements;
}

GroupeParametres GroupePublicDeConception() {
  return GroupeParametres{
      {"ModeSynchro", C},      {"ChampsAffaire", T},     {"Descriptifaffaire", T},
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
  };
}

GroupeParametres GroupePersoDeConception() {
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
  };
}

QString Principale::SiteEditeurParDefaut() {
  if (qEnvironmentVariableIsSet("BRENNIX_SITE_EDITEUR")) return qEnvironmentVariable("BRENNIX_SITE_EDITEUR");
  return QStringLiteral("https://www.brennix.fr");
}
