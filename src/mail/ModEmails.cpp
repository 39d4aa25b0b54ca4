#include "mail/ModEmails.h"

#include "core/BoiteSaisie.h"
#include "core/Fenetres.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "shell/NomsShell.h"

#include <QWidget>

namespace ModEmails {

void Signaler(const QString& lieu, const QString& texte) {
  if (Principale::EstInstanceAuto())
    Logs::LogDebug(lieu, QStringLiteral("Message"), texte);
  else
    AfficherMessage(texte, 0);
}

void InfoSysteme(const QString& texte) {
  Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::DefinirInfoSysteme, texte);
}

void StatutInteractif(const QString& texte) {
  if (!Principale::EstInstanceAuto()) InfoSysteme(texte);
}

}  // namespace ModEmails

namespace {

// The translation of a text that ends in blanks, the blanks kept: the
// translation table trims what it reads.
QString TraduireAvecBlancs(const QString& texte) {
  qsizetype fin = texte.size();
  while (fin > 0 && texte[fin - 1] == u' ') --fin;
  return Traduire(texte) + texte.mid(fin);
}

void AfficherInfo(const QString& texte) {
  if (!Principale::EstInstanceAuto()) Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, texte);
}

// The leading number of a text, blanks skipped; 0 when it has no digits.
int NombreEnTete(const QString& texte) {
  const QString t = texte.trimmed();
  qsizetype n = 0;
  while (n < t.size() && t[n].isDigit()) ++n;
  return n == 0 ? 0 : t.left(n).toInt();
}

// The sender of a short sender text: the user's own address, asked for once.
std::optional<QString> AdresseUtilisateur() {
  const QString monEmail = Principale::Texte(QStringLiteral("MonEmail"));
  if (!monEmail.isEmpty()) return monEmail;
  // Nobody answers a question in the background instance.
  if (Principale::EstInstanceAuto()) return std::nullopt;
  const QString saisie = DemanderSaisie(
      Traduire(QStringLiteral("Afin que votre destinataire puisse vous répondre, merci de préciser votre adresse E-mail")));
  if (saisie.isEmpty()) return std::nullopt;
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), saisie);
  EnregistrerParametres();
  return saisie;
}

bool g_envoiEnCours = false;

}  // namespace

namespace {

// The sending by a given channel ("0" Outlook, "1" the desktop's mail
// client, "2" SMTP).
bool EnvoyerParCanal(int canal, const QString& expediteurDonne, const QString& destinatairesDonnes, const QString& copies,
                     const QString& copiesCachees, const QString& sujet, const QString& texte, const QString& html,
                     const QString& piecesJointes, bool hautePriorite, bool accuseReception, bool accuseLecture,
                     const SuiviRemise& suivi = {});

}  // namespace

bool EnvoyerEmail(const QString& expediteur, const QString& destinataires, const QString& copies,
                  const QString& copiesCachees, const QString& sujet, const QString& texte, const QString& html,
                  const QString& piecesJointes, bool hautePriorite, bool accuseReception, bool accuseLecture,
                  const SuiviRemise& suivi) {
  return EnvoyerParCanal(NombreEnTete(Principale::Texte(QStringLiteral("TypeEnvoi"))), expediteur, destinataires,
                         copies, copiesCachees, sujet, texte, html, piecesJointes, hautePriorite, accuseReception,
                         accuseLecture, suivi);
}

bool EnvoyerEmailSMTP(const QString& expediteur, const QString& destinataires, const QString& sujet,
                      const QString& texte, const QString& html) {
  return EnvoyerParCanal(2, expediteur, destinataires, QString(), QString(), sujet, texte, html, QString(), false,
                         false, false);
}

void PreparerEmail(const QString& expediteur, const QString& destinataires, const QString& sujet, const QString& html) {
  // The texts as the send hands them to its channel; a sender that the send
  // would complete by asking the user is left to the send.
  QString adresses = destinataires;
  adresses.replace(u',', u' ');
  if (NombreEnTete(Principale::Texte(QStringLiteral("TypeEnvoi"))) != 2 || !expediteur.contains(u'@') ||
      expediteur.size() < 5 || !adresses.contains(u'@') || !adresses.contains(u'.'))
    return OublierEmailPrepare();
  PreparerSMTP(expediteur, adresses, sujet, html);
}

namespace {

bool EnvoyerParCanal(int canal, const QString& expediteurDonne, const QString& destinatairesDonnes, const QString& copies,
                     const QString& copiesCachees, const QString& sujet, const QString& texte, const QString& html,
                     const QString& piecesJointes, bool hautePriorite, bool accuseReception, bool accuseLecture,
                     const SuiviRemise& suivi) {
  if (!expediteurDonne.contains(u'@')) {
    ModEmails::Signaler(QStringLiteral("EnvoyerEmail"), QStringLiteral("Adresse Email éxpéditeur non valide"));
    return false;
  }
  QString expediteur = expediteurDonne;
  if (expediteur.size() < 5) {
    const auto adresse = AdresseUtilisateur();
    if (!adresse) return false;
    expediteur = *adresse;
  }
  // An SMTP send lets the program's events run: a second press of a send
  // button, or a timer, must not start the same or another mail meanwhile.
  if (g_envoiEnCours) {
    Logs::LogDebug(QStringLiteral("EnvoyerEmail"), QStringLiteral("Envoi refusé"),
                   QStringLiteral("Un envoi est déjà en cours : ") + destinatairesDonnes);
    return false;
  }
  g_envoiEnCours = true;
  AfficherInfo(TraduireAvecBlancs(QStringLiteral("Envoi Email : ")) + destinatairesDonnes);
  QString destinataires = destinatairesDonnes;
  destinataires.replace(u',', u' ');
  bool resultat = false;
  if (!destinataires.contains(u'@') || !destinataires.contains(u'.')) {
    ModEmails::InfoSysteme(QStringLiteral("Email incorrect"));
  } else {
    // The desktop channels give no hold on the end of a message: what must
    // come before its delivery is done before it is handed to them.
    const bool retenu = canal != 2 && suivi.avantRemise && !suivi.avantRemise();
    switch (retenu ? -1 : canal) {
      case 0:
        resultat = EnvoyerParOutlook(expediteur, destinataires, sujet, html, piecesJointes, copies, copiesCachees,
                                     hautePriorite, accuseReception, accuseLecture);
        break;
      case 1:
        resultat = EnvoyerParMAPI(destinataires, copies, sujet, texte, piecesJointes, copiesCachees, accuseLecture);
        break;
      case 2:
        resultat = EvoyerSMTP(expediteur, destinataires, sujet, html, piecesJointes, copies, copiesCachees,
                              hautePriorite, accuseReception, accuseLecture, suivi);
        break;
      default:
        break;
    }
  }
  AfficherInfo(resultat ? Traduire(QStringLiteral("Envoi message terminé"))
                        : Traduire(QStringLiteral("L'envoi du message a échoué")));
  g_envoiEnCours = false;
  return resultat;
}

}  // namespace
