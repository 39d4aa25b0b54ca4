/*
 * Keeps a conversation shared through one file, and the short extract of it held in m_log for the
 * current user. Entries are separated by "§" in the file and by CR LF in memory, so reading and
 * writing convert between the two. Rafraichir rebuilds m_log when the file's date differs from
 * m_vu; EcrireLog merges a new entry into the file's present content, then derives m_log from that
 * same text and updates m_vu. The namespaces below build the recipient list and a user's profile,
 * mostly from the database, and compute a colour from an image number.
 */
#include "mail/Tchat.h"

#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/FilPartage.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "core/TraitementChaines.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kParagraphe = QStringLiteral("§");
// What the file keeps of the merged conversation: below the size at which
// the bottom bars delete it.
constexpr int kTailleFichier = 2000;
constexpr int kLongueurApresEcriture = 220;
constexpr int kLongueurApresLecture = 250;
constexpr int kDebutCoupe = 49;

QStringList Lignes(const QString& texte) {
  // CR LF must come first in the pattern: otherwise each pair would count as two breaks and yield
  // an extra empty line.
  static const QRegularExpression fin(QStringLiteral("\r\n|\r|\n"));
  return texte.split(fin);
}

// The file's conversation as lines joined by CR LF: "§" and line ends alike.
QString Conversation(const QString& contenu) {
  QStringList lignes = Lignes(QString(contenu).replace(kParagraphe, kCRLF));
  while (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
  return lignes.join(kCRLF);
}

// Keeps the last `longueur` characters, starting at a line break.
QString Queue(const QString& texte, int longueur) {
  if (texte.size() <= longueur) return texte;
  const QString queue = texte.right(longueur);
  const qsizetype saut = queue.indexOf(kCRLF);
  return saut < 0 ? queue : queue.mid(saut + 2);
}

}  // namespace

// The starting stamp is a valid old date, so the first Rafraichir reads a file bearing any other
// date.
Tchat::Tchat(QString chemin) : m_chemin(std::move(chemin)), m_vu(QDate(1970, 1, 1).startOfDay()) {}

bool Tchat::EstCommandeEffacer(const QString& saisie) {
  return saisie == u"clear" || saisie == u"cls" || saisie == u"effacer";
}

// Drops the partial first line only if its break comes within the first 49 characters; a longer
// remainder is kept, cut mid-line. With a limit of 220, a text of 230 whose last 220 characters
// have a break at 30 loses 32 more and ends at 188.
QString Tchat::Couper(const QString& texte, int longueur) {
  QString coupe = texte.size() > longueur ? texte.right(longueur) : texte;
  const qsizetype saut = coupe.indexOf(kCRLF);
  if (texte.size() > longueur && saut >= 0 && saut < kDebutCoupe) coupe = coupe.mid(saut + 2);
  return coupe;
}

// A single pass: two breaks become one, but four in a row still leave two.
QString Tchat::SansDoublesSauts(QString texte) { return texte.replace(kCRLF + kCRLF, kCRLF); }

QStringList Tchat::LignesVisibles(const QString& texte, const QString& utilisateur) {
  QStringList visibles;
  for (const QString& ligne : Lignes(texte)) {
    if (!ligne.isEmpty() && FilPartage::EstVisiblePour(ligne, utilisateur)) visibles << ligne;
  }
  return visibles;
}

bool Tchat::Rafraichir() {
  // One stat when nothing changed: a missing file has no date.
  const QDateTime date = QFileInfo(m_chemin).lastModified();
  if (!date.isValid() || date == m_vu) return false;
  // The stamp is taken first: a file that cannot be read now is read again
  // only after its next change.
  m_vu = date;
  const std::optional<QString> contenu = Fichiers::LireContenu(m_chemin);
  if (!contenu) return false;
  QString texte;
  for (const QString& ligne : Lignes(*contenu)) {
    if (!ligne.isEmpty()) texte += ligne + kCRLF;
  }
  texte.replace(kParagraphe, kCRLF);
  // The cut comes before the visibility filter, so lines hidden from this user use up part of the
  // 250 characters.
  texte = SansDoublesSauts(Couper(texte, kLongueurApresLecture));
  m_log.clear();
  for (const QString& ligne : LignesVisibles(texte, Principale::Utilisateur())) m_log += ligne + kCRLF;
  return true;
}

bool Tchat::EcrireLog(const QString& texte) {
  const QString message = QString(texte).replace(kCRLF + kCRLF, kCRLF);
  QString entree = Horloge::Maintenant().toString(QStringLiteral("HH:mm")) + u' ' +
                   TraitementChaines::Initiales(Principale::Utilisateur()) + QStringLiteral(" : ");
  if (m_destinataire != kTous) entree += m_destinataire + QStringLiteral(" > ");
  entree += message;

  // What the file holds now is kept: entries other workstations wrote since
  // the last refresh and lines addressed to others. Only a missing file
  // starts again from this window's own view.
  QString base = m_log;
  // Stays true for a missing file, which the write then creates. An existing file that cannot be
  // read makes it false, and the write is skipped so that its content is not replaced by this
  // window's view.
  bool lisible = true;
  if (QFileInfo::exists(m_chemin)) {
    const std::optional<QString> contenu = Fichiers::LireContenu(m_chemin);
    lisible = contenu.has_value();
    if (contenu) base = Conversation(*contenu);
  }
  const QString transcription = Queue(SansDoublesSauts(base + kCRLF + entree), kTailleFichier);
  const bool ecrit =
      lisible && Fichiers::EcrireFichier(m_chemin, QString(transcription).replace(kCRLF, kParagraphe), 0);
  if (!ecrit) {
    // The entry lives only in m_log, marked as not sent. m_vu is left alone, so the next
    // Rafraichir that reads a changed file replaces this view.
    m_log = SansDoublesSauts(Couper(m_log + kCRLF + kNonTransmis + entree, kLongueurApresEcriture));
    return false;
  }
  m_log = LignesVisibles(transcription, Principale::Utilisateur()).join(kCRLF);
  m_log = SansDoublesSauts(Couper(m_log, kLongueurApresEcriture));
  // Without this stamp, the next Rafraichir would take this window's own write for a change and
  // read the file again.
  m_vu = QFileInfo(m_chemin).lastModified();
  return true;
}

void Tchat::Effacer() {
  if (QFile::exists(m_chemin)) QFile::remove(m_chemin);
  // m_vu needs no reset: a missing file has no valid date, so Rafraichir returns false until the
  // file is written again.
  m_log.clear();
}

namespace InfosTchat {

namespace {

int Icone(const QString& nom) {
  return TraitementChaines::EstPrenomFeminin(nom.section(u' ', 0, 0)) ? 2 : 1;
}

// Zero-based position in the ";" list of Droits, hence the twelfth field.
constexpr int kDroitAdministration = 11;

}  // namespace

QList<Destinataire> Destinataires() {
  QList<Destinataire> liste{{Tchat::kTous, 5}};
  const QString societe = Principale::Texte(QStringLiteral("RaisonSociale"));
  // This mode takes the names from memory and returns before any database access.
  if (Principale::Coche(QStringLiteral("ModeRapide")) == 1) {
    for (const QString& nom : Principale::ListeUtilisateurs) {
      if (nom.isEmpty() || nom == u"Systeme" || nom == societe) continue;
      liste.append({nom, Icone(nom)});
    }
    return liste;
  }
  bool aucune = true;
  if (auto base = OuvrirBase()) {
    const QString depuis = Horloge::TexteBase(Horloge::Maintenant().addDays(-60));
    Enregistrements rs = base->OuvrirEnregistrements(
        QStringLiteral("SELECT DISTINCT Utilisateur FROM Evenements WHERE DateEvenement > ? AND Utilisateur NOT LIKE "
                       "'Syst%' AND Utilisateur <> 'Planning' AND Utilisateur <> '' ORDER BY Utilisateur"),
        {depuis});
    for (; rs.EstOuvert() && !rs.EstFin(); rs.Suivant()) {
      // Cleared by any row, even one skipped just below: the fallback to the current user serves
      // only when the query gave no row or the database did not open.
      aucune = false;
      const QString nom = rs.Texte(QStringLiteral("Utilisateur"));
      if (nom == u"Systeme" || nom == u"Reprise") continue;
      liste.append({nom, Icone(nom)});
    }
  }
  if (aucune) liste.append({Principale::Utilisateur(), 1});
  // The recordset and the base pointer have left their scope by now, so neither outlives this call
  // here.
  FermerConnexion();
  return liste;
}

Profil LireProfil(const QString& utilisateur) {
  Profil profil;
  if (auto base = OuvrirBase()) {
    Enregistrements rs = base->OuvrirEnregistrements(
        QStringLiteral("SELECT ComputerName, Droits FROM Utilisateurs WHERE Utilisateur = ? LIMIT 1"), {utilisateur});
    if (rs.EstOuvert() && !rs.EstFin()) {
      profil.ordinateur = QStringLiteral("Connecté sur ") + rs.Texte(QStringLiteral("ComputerName"));
      const QStringList droits = rs.Texte(QStringLiteral("Droits")).split(u';');
      // value() gives an empty string when the list is too short, which reads as an ordinary user.
      profil.profil = droits.value(kDroitAdministration) == u"1" ? QStringLiteral("Administrateur")
                                                                 : QStringLiteral("Utilisateur");
    } else if (rs.EstOuvert()) {
      // An open recordset without a row means an unknown user; a failed query leaves the fields as
      // they were.
      profil.profil = QStringLiteral("Utilisateur non enregistré");
      profil.ordinateur = QString();
    }
    const QDateTime maintenant = Horloge::Maintenant();
    // The time starts at position 11, so the first 13 characters run through the hour: only events
    // created in the very hour they are dated count, which leaves out those entered ahead for
    // later.
    Enregistrements actions = base->OuvrirEnregistrements(
        QStringLiteral("SELECT DateEvenement, Detail FROM Evenements WHERE Utilisateur = ? AND DateEvenement >= ? AND "
                       "DateEvenement <= ? AND substr(DateEvenement, 1, 13) = substr(DateCreationEvt, 1, 13) "
                       "ORDER BY DateEvenement DESC LIMIT 1"),
        {utilisateur, Horloge::TexteBase(maintenant.addDays(-1)), Horloge::TexteBase(maintenant.addDays(1))});
    if (actions.EstOuvert() && !actions.EstFin()) {
      profil.derniereAction = QStringLiteral("Dernière action à ") +
                              actions.Texte(QStringLiteral("DateEvenement")).mid(11, 8) + QStringLiteral(", ") +
                              TypeDEvenement(actions.Texte(QStringLiteral("Detail")));
    } else if (actions.EstOuvert()) {
      profil.derniereAction = QStringLiteral("Pas d'action effectuée aujourd'hui");
    }
  }
  FermerConnexion();
  return profil;
}

}  // namespace InfosTchat

namespace EclairTchat {

// Blue falls from 255 to 105 over images 0 to 15, then climbs from 100 to 250 over 16 to 31; 32
// would give 260, beyond what QColor accepts. Green is midway between 250 and blue: image 16 gives
// (250 + 100) / 2 = 175.
QColor Couleur(int image) {
  const int i = image < 16 ? 255 - 10 * image : 100 + 10 * (image - 16);
  const int vert = static_cast<int>(std::lrint((250.0 + i) / 2.0));
  return QColor(255, vert, i);
}

}  // namespace EclairTchat
