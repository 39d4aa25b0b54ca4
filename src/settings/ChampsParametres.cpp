/*
 * Ties the boxes of the settings dialog to the values they edit, through one constant table and
 * two look-ups. A name leads to its row through Chercher, and a row leads to the live holder in
 * Principale::Public or Principale::Perso through Porteur. The row carries what both sides must
 * agree on: the name, the group and the kind. Nothing here reads or writes a value, and the table
 * never changes at run time, so its rows can be pointed to for as long as the program runs.
 */
#include "settings/ChampsParametres.h"

#include "core/Principale.h"

namespace {

// Short names for the rows below, which are filled by position: name, page, group, kind, caption,
// immediat, masque. A single trailing true therefore sets immediat, and a masked field has to
// spell out "false, true". UrlSMS, for instance, reads as page 5, Perso, text, not immediate,
// masked.
constexpr auto P = GroupeChampDialogue::Public;
// The group is chosen row by row, not page by page: page 5 keeps EmailSMS in Public but UrlSMS in
// Perso. A wrong letter here sends Porteur to the other group.
constexpr auto U = GroupeChampDialogue::Perso;
constexpr auto T = GenreChamp::Texte;
// The kind must equal the genre of the holder itself, since Porteur compares the two and gives
// nothing when they differ.
constexpr auto C = GenreChamp::Coche;

// Page by page, in the order the dialog lays its boxes out.
constexpr ChampDialogue kChamps[] = {
    // Page 0: identity, Internet, financial parameters, image host.
    {"RaisonSociale", 0, P, T, "Raison sociale"},
    {"Adresse1", 0, P, T, "Adresse"},
    {"Adresse2", 0, P, T, ""},
    {"CP", 0, P, T, "CP - Ville"},
    {"Ville", 0, P, T, ""},
    {"Telephone", 0, P, T, "Tel"},
    {"Fax", 0, P, T, "Fax"},
    {"Siret", 0, P, T, "RCS - SIRET"},
    {"Naf", 0, P, T, "APE"},
    {"SiteWeb", 0, P, T, "Site Internet"},
    {"EmailSociete", 0, P, T, "Adresse Email"},
    {"TVA", 0, P, T, "Taux TVA"},
    {"Devise", 0, P, T, "Devise"},
    {"PremierMois", 0, P, T, "1er mois d'exercice :"},
    {"Detail", 0, P, T, "Autres informations de facturation : TVA Intracommunautaire"},
    {"FtpImagesHote", 0, P, T, "Serveur FTP"},
    {"FtpImagesCompte", 0, P, T, "Compte"},
    {"FtpImagesMotDePasse", 0, P, T, "Mot de passe", false, true},
    {"FtpImagesAdresse", 0, P, T, "Adresse publique des images"},
    {"FtpImagesTls", 0, P, C, "Connexion chiffrée (FTPS)"},
    {"FtpImagesAutorites", 0, P, T, "Certificat de l'autorité (facultatif)"},
    // Page 1: the user.
    {"Utilisateur", 1, U, T, "Nom d'usage/ Nom d'utilisateur"},
    {"MonEmail", 1, U, T, "Adresse Email personnelle"},
    {"MaSignature", 1, U, T, "Signature personnelle"},
    // Page 3: the captions of the custom company fields.
    {"LibelleFree0", 3, P, T, "Personnalisable 1"},
    {"LibelleFree1", 3, P, T, "Personnalisable 2"},
    {"LibelleFree2", 3, P, T, "Personnalisable 3"},
    {"LibelleFree3", 3, P, T, "Personnalisable 4"},
    {"LibelleFree4", 3, P, T, "Personnalisable 5"},
    {"LibelleFree5", 3, P, T, "Personnalisable 6"},
    // Page 4: the mail account.
    {"POP3", 4, U, T, "Pop3", true},
    {"PorPOP", 4, U, T, "Port", true},
    {"CodeUtilisateur", 4, U, T, "Compte d'utilisateur"},
    {"MotDePasse", 4, U, T, "Mot de passe", false, true},
    {"SMTP", 4, U, T, "SMTP", true},
    {"PorSMTP", 4, U, T, "Port", true},
    {"UseSSL", 4, U, C, "SSL (Envoi)", true},
    {"CodeUtilisateurOut", 4, U, T, "Compte d'utilisateur"},
    {"MotDePasseOut", 4, U, T, "Mot de passe", false, true},
    {"CDOAuth", 4, U, T, ""},
    {"IdentSMTP", 4, U, C, "Ident. SMTP"},
    {"AutoritesMail", 4, U, T, "Certificat de l'autorité des serveurs (facultatif)"},
    // Page 5: telephony and SMS.
    {"ObjetSMS", 5, P, T, "Complément objet de l'E-mail"},
    {"EmailSMS", 5, P, T, "Email de routage SMS"},
    {"UrlSMS", 5, U, T, "Ou bien, requête HTTP", false, true},
    {"UtiliserXLite", 5, U, C, "Ligne de commande"},
    {"LDCommande", 5, U, T, "Utiliser la variable #numero#"},
    {"PresentationNumero", 5, U, C, "Détecter et afficher le numéro de l'appelant"},
    {"UtiliserSkype", 5, U, C, "Utiliser Skype"},
    {"Numeroteur", 5, U, C, "Utiliser le numéroteur Windows"},
    // Page 7: actions and the display of events.
    {"NomActionPerso", 7, P, T, "Le type d'action s'intitulera"},
    {"TermesActions", 7, P, T, "Si le texte saisi contient le(s) terme(s) suivant(s)"},
    {"GererReccurrents", 7, U, C, "Gérer les évènements récurrents"},
    {"AnteChrono", 7, U, C, "Affichage des évènement dans l'ordre anté-chronologique", true},
    {"WE", 7, U, C, "Samedi et dimanche chômés"},
    {"AlerteActions", 7, U, C, "Popup d'alerte pour toutes les actions programmées"},
    // Page 9: the sending mode.
    {"TypeEnvoi", 9, U, T, "Mode d'envoi"},
    {"EnvoiDirectMAPI", 9, U, C, "Envoi direct"},
    // Page 10: the analysis of incoming mail.
    {"EmailConnu1", 10, P, T, "Email ou nom de l'expéditeur"},
    {"Alerte1", 10, P, C, "Alerte invasive"},
    {"Anal1", 10, P, C, "Analyser le contenu"},
    {"EmailConnu2", 10, P, T, "Email ou nom de l'expéditeur"},
    {"Alerte2", 10, P, C, "Alerte invasive"},
    {"Anal2", 10, P, C, "Analyser le contenu"},
    {"EmailConnu3", 10, P, T, "Email ou nom de l'expéditeur"},
    {"Alerte3", 10, P, C, "Alerte invasive"},
    {"Anal3", 10, P, C, "Analyser le contenu"},
    {"EmailConnu4", 10, P, T, "Email ou nom de l'expéditeur"},
    {"Alerte4", 10, P, C, "Alerte invasive"},
    {"Anal4", 10, P, C, "Analyser le contenu"},
    {"RecupPJ", 10, U, C, "Récupération des documents joints"},
    {"AlerteTousMails", 10, U, C, "Alerte invasive pour tous messages non spams"},
    {"InterroPOP3", 10, U, C, "Interrogation du compte de messagerie POP3"},
    {"InterroMSO", 10, U, C, "Interrogation du dossier \"Boîte de réception\" de MS Outlook"},
    {"MAJsuivi", 10, U, C, "Mise à jour du suivi des clients et des prospects"},
    {"CreactionProspect", 10, U, C, "Création prospects si les informations identitaires sont suffisantes"},
    // Page 13: external agendas.
    {"MAJOutlook", 13, U, C, "Mettre à jour le calendrier MS Outlook"},
    {"GoogleAccount", 13, U, T, "Compte Google"},
    {"UseGoogleAccount", 13, U, C, "Mettre à jour le calendrier Google (Google Agenda)"},
    // The calendar and contacts server and the mail folder (settings/ServeurAgenda).
    {"OutlookDavAgenda", 13, U, T, "Adresse de l'agenda"},
    {"OutlookDavCarnets", 13, U, T, "Adresse des carnets d'adresses"},
    {"OutlookDavUtilisateur", 13, U, T, "Utilisateur"},
    {"OutlookDavMotDePasse", 13, U, T, "Mot de passe", false, true},
    {"OutlookMaildir", 13, U, T, "Dossier de courrier (Maildir)"},
    // Page 14: system.
    {"ControleMAJ", 14, U, C, "Désactiver le contrôle des mises à jour de l'application"},
    {"ModeRapide", 14, U, C, "Exécuter en mode\"rapide\""},
    {"NePasExecuterProcessus", 14, U, C, "Désactivation de l'exécution des processus sur ce poste."},
    // Page 15: the web links, the capture browser and the register look-up.
    {"PageAccueilWeb", 15, P, T, "Page d'accueil du navigateur de capture"},
    {"UserAgentCapture", 15, P, T, "Agent (User-Agent) du navigateur de capture"},
    {"AdresseRegistre", 15, P, T, "Adresse du registre des sociétés"},
    {"DelaiRequeteWeb", 15, P, T, "Délai d'attente des pages web (secondes)"},
    // Page 19: synchronisation through the Internet.
    {"ModeSynchro", 19, P, C, "Synchronisation multi-sites"},
    {"ServeurSynchro", 19, P, T, "Serveur de synchronisation"},
    {"SN", 19, U, T, "Identifiant de synchronisation"},
    {"FrequenceSynchro", 19, U, T, "Fréquence de synchronisation"},
};

}  // namespace

namespace ChampsParametres {

// The span takes its length from the array, so a new row is seen by callers without a count to
// update. Page numbers have gaps (no row has page 2 or 6) and several rows share a page: a
// position in the span says nothing about the page.
std::span<const ChampDialogue> Table() { return kChamps; }

// Compares whole names: "pop3" finds the row POP3, while "POP" or an empty name finds none. The
// pointer leads into the constant table, so the caller neither frees it nor needs to copy the row.
const ChampDialogue* Chercher(const QString& nom) {
  // The loop variable must stay a reference, because its address is returned; a copy would be gone
  // once the function ends. The first match wins, so a second row whose name differs only by case
  // would be listed by Table() but never found here.
  for (const ChampDialogue& champ : kChamps)
    if (nom.compare(QLatin1String(champ.nom), Qt::CaseInsensitive) == 0) return &champ;
  return nullptr;
}

// Gives access to the holder rather than to a copy of its value. Callers must test the result, as
// a row in the table does not prove that a usable holder exists.
ChampParametre* Porteur(const ChampDialogue& champ) {
  // Whatever is not Public goes to Perso, so a third group added to the enum would land there
  // silently. The reference makes the search run on the program's own group.
  GroupeParametres& groupe = champ.groupe == GroupeChampDialogue::Public ? Principale::Public : Principale::Perso;
  // The row's name is also the key in the group: renaming a row without its holder makes this
  // search miss, and the box loses its stored value.
  ChampParametre* porteur = groupe.Champ(QString::fromLatin1(champ.nom));
  // A holder of the other kind counts as missing. If UseSSL, a check in the table, were held as a
  // text, the result would be nullptr rather than a holder read the wrong way.
  return porteur && porteur->genre == champ.genre ? porteur : nullptr;
}

}  // namespace ChampsParametres
