#pragma once
// The inbox list without widgets: the ordered nodes of the tree of folders,
// received messages, sent-mail notes and outgoing calls, built from three
// queries (the company names come in by a join, never one query a row).
// The inbox window adds the nodes in this order and saves them as its cache.
//
// Node keys: "s" + Messages.Num for a received message, with "det" (subject
// line) or "ver" (filing result) behind for the lines below it; "e" +
// Evenements.Num for a journal note and "e" + Num + "det" for its detail
// line; folder keys are their captions; separators "sa", "sb", "sc", "st",
// "su", "sv" + a date and time; markers "s" + the folder's key; "Suite".

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Base;
class QTreeWidget;

namespace Messagerie {

// Pictures of the tree's image list.
inline constexpr int kImageDossier = 6;
inline constexpr int kImageMail = 8;
inline constexpr int kImageLu = 11;
inline constexpr int kImageAppel = 12;
inline constexpr int kNombreImages = 12;

// Text colours, as 0x00BBGGRR values; -1 is the system's colour.
inline constexpr qint64 kCouleurDefaut = -1;
inline constexpr qint64 kCouleurSujet = 8421504;
inline constexpr qint64 kCouleurClassement = 2150432;
inline constexpr qint64 kCouleurDetail = 6316128;
inline constexpr qint64 kCouleurSeparateur = 10053188;

// The default list holds the newest this many received messages.
inline constexpr int kLimiteMessages = 500;

inline const QString kRacineMessagerie = QStringLiteral("Dossiers de messagerie");
inline const QString kMessagesRecus = QStringLiteral("Messages reçus");
inline const QString kAccuses = QStringLiteral("Accusés de réception");
inline const QString kNewsletters = QStringLiteral("Newsletters");
inline const QString kEnvoyes = QStringLiteral("Messages envoyés");
inline const QString kSupprimes = QStringLiteral("Messages supprimés");
inline const QString kIndesirables = QStringLiteral("Messages indésirables");
inline const QString kEspace = QStringLiteral(" ");
inline const QString kRacineTelephonie = QStringLiteral("Dossiers de téléphonie");
inline const QString kAppelsRecus = QStringLiteral("Appels reçus");
inline const QString kAppelsEmis = QStringLiteral("Appels émis");
inline const QString kSuite = QStringLiteral("Suite");

struct Noeud {
  QString parent;  // empty for a root
  QString cle;
  QString texte;
  int image = 0;
  qint64 couleur = kCouleurDefaut;
  bool gras = false;
};

// What a build lists.
struct Criteres {
  int numSoc = 0;        // >= 1: everything of that company; else the user's own
  QString recherche;     // filters the received messages
  bool afficherTout = false;
  QString utilisateur;   // Principale::Utilisateur()
  // The mailboxes of the user: the own and the firm's address (always, as
  // the settings hold them), then the mail login when it is set, since the
  // store keeps older rows under the login.
  QStringList boites;
  QDateTime maintenant;
};

struct Liste {
  QList<Noeud> noeuds;
  // Stepping through the received messages failed: the nodes so far only,
  // without notes, calls or markers; no cache and no counts.
  bool interrompue = false;
  // The query was the limited one and gave its full 500 rows.
  bool suite = false;
};

// The mailboxes of Criteres::boites from the settings.
QStringList BoitesUtilisateur();

// The folder of a received message: by its type, then "Appels reçus" for a
// content holding "Appel " shorter than 200 characters, whatever the type.
QString DossierDuMessage(const QString& type, qsizetype longueurContenu, bool contientAppel);
// The company part of a message line ("" or " - ACME" or the bare name).
QString PartieSociete(const QString& raisonSociale, const QString& nomExpediteur, bool expediteurNul);
// The recipient part of a sent-mail note, from its first " à ".
QString DestinataireEnvoi(const QString& detail);
// The number a node key carries: its digits from the second character.
int NumeroDeCle(const QString& cle);
// Whether the Vu column lacks the user's read mark.
bool EstNonLu(const QString& vu, const QString& utilisateur);

// The folder nodes, in their order.
QList<Noeud> Dossiers();
// The whole list.
Liste Construire(Base& base, const Criteres& criteres);

// The unread counts in the folder captions: every childless bold node
// counts for its folder, whose caption becomes "key (n)" in bold.
void CompterNonLus(QTreeWidget& arbre);

}  // namespace Messagerie
