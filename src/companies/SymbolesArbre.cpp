/*
 * Finds the companies that have a planned event or a received e-mail and shows them in the tree by
 * dotted pictures. DoitRemplir tells whether the event table must be read, Remplir builds the two
 * lists of numbers from it, and Marquer turns the lists into pictures for the nodes and the groups
 * above them. Between two reads, SupprAlerte and AjoutAlerte adjust the lists by hand; a new
 * Marquer is needed for the tree to show it. APlanifiee asks the table directly about one company
 * and leaves the lists alone.
 */
#include "companies/SymbolesArbre.h"

#include "companies/ArbreSocietes.h"
#include "companies/ReglesListe.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Horloge.h"

#include <QPainter>
#include <QPixmap>
#include <QTreeWidgetItem>

namespace {

// The kind of an entry is recognised only by these texts, found anywhere in its Detail with the
// same case. They must stay equal to the wording used where the entries are written.
const QString kEmailRecu = QStringLiteral("E-mail de");
const QString kTacheExecutee = QStringLiteral("Tâche exécutée");

const QColor kCouleurEvenement(230, 120, 0);
const QColor kCouleurMessage(30, 110, 220);

// The picture with one or two dots in its lower right corner.
QIcon Marque(const QIcon& fond, const QList<QColor>& points) {
  constexpr int kTaille = 16;
  QPixmap image = fond.pixmap(kTaille, kTaille);
  // A painter cannot draw on a null pixmap, so an empty icon is replaced by a transparent square
  // and the dots still appear.
  if (image.isNull()) {
    image = QPixmap(kTaille, kTaille);
    image.fill(Qt::transparent);
  }
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.setPen(QPen(Qt::white, 1));
  // Dots are 6 pixels wide and laid from right to left: the first colour starts at x = 9, the
  // second at x = 3.
  int x = kTaille - 7;
  for (const QColor& couleur : points) {
    peintre.setBrush(couleur);
    peintre.drawEllipse(QRect(x, kTaille - 7, 6, 6));
    x -= 6;
  }
  return QIcon(image);
}

QString Encadre(qint64 num) { return QStringLiteral(" %1 ").arg(num); }

}  // namespace

QList<QIcon> SymbolesArbre::Images(const QIcon& feuille, const QIcon& groupe) {
  // Pictures are numbered from 1 and the list from 0, so picture 5 sits at index 4. Numbers not
  // assigned below keep an empty icon.
  QList<QIcon> images(kImageEvenementEtMessage);
  images[ReglesListe::kImageFeuille - 1] = feuille;
  images[ReglesListe::kImageGroupe - 1] = groupe;
  images[kImageEvenement - 1] = Marque(feuille, {kCouleurEvenement});
  images[kImageGroupeEvenement - 1] = Marque(groupe, {kCouleurEvenement});
  images[kImageMessage - 1] = Marque(feuille, {kCouleurMessage});
  images[kImageGroupeMessage - 1] = Marque(groupe, {kCouleurMessage});
  images[kImageEvenementEtMessage - 1] = Marque(feuille, {kCouleurMessage, kCouleurEvenement});
  return images;
}

bool SymbolesArbre::DoitRemplir(const QString& resultatRecherche, double nombreSocietes) const {
  // Trimmed because a read that finds nothing leaves a single blank, not an empty text. With a
  // list filled and no search shown, 199 companies cause a new read and 200 do not.
  if (m_evenements.trimmed().isEmpty() && m_messages.trimmed().isEmpty()) return true;
  return resultatRecherche.isEmpty() && nombreSocietes < kSeuilRelecture;
}

bool SymbolesArbre::Remplir(Base& base, int joursAlertes, int joursMails, const QDateTime& maintenant) {
  // The query takes a window a little wide, and the loop applies the exact rules. With 3 mail days
  // and 7 alert days, on day 10 at 15:00, it reads from day 6 at 15:00 up to day 18 at 15:00;
  // e-mails then count from day 7 and events from day 10.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Detail FROM Evenements "
                     "WHERE DateEvenement >= ? AND DateEvenement < ? AND Utilisateur <> 'DELETED'"),
      {Horloge::TexteBase(maintenant.addDays(-(1 + joursMails))),
       Horloge::TexteBase(maintenant.addDays(joursAlertes + 1))});
  if (lignes.Erreur().EstErreur()) return false;

  const QDate aujourdhui = maintenant.date();
  const QDate debutMails = aujourdhui.addDays(-joursMails);
  QString evenements = QStringLiteral(" ");
  QString messages = QStringLiteral(" ");
  for (; !lignes.EstFin(); lignes.Suivant()) {
    bool estNombre = false;
    const qint64 numSoc = lignes.Champ(QStringLiteral("NumSoc")).toLongLong(&estNombre);
    if (!estNombre || numSoc <= 0) continue;
    const QString detail = lignes.Texte(QStringLiteral("Detail"));
    const std::optional<QDateTime> date = Dates::LireDate(lignes.Texte(QStringLiteral("DateEvenement")));
    if (!date) continue;
    // A recent e-mail is settled here and never reaches the event test, even when it is dated
    // today.
    if (detail.contains(kEmailRecu) && date->date() >= debutMails) {
      messages += QString::number(numSoc) + u' ';
      continue;
    }
    const std::optional<QDateTime> creation = Dates::LireDate(lignes.Texte(QStringLiteral("DateCreationEvt")));
    if (!creation) continue;
    // An entry dated no later than its own creation records something that has happened, not
    // something planned. A company with several events is listed several times, which does not
    // disturb the look-ups.
    if (date->date() >= aujourdhui && !detail.contains(kTacheExecutee) && *date > *creation)
      evenements += QString::number(numSoc) + u' ';
  }
  // The lists are replaced only after this second check, so a read broken off midway leaves the
  // former marks whole.
  if (lignes.Erreur().EstErreur()) return false;
  m_evenements = evenements;
  m_messages = messages;
  return true;
}

bool SymbolesArbre::Contient(const QString& liste, const QString& num) {
  // The blanks on both sides keep 12 from being found inside 112 or 123.
  return liste.contains(u' ' + num + u' ');
}

void SymbolesArbre::Marquer(ArbreSocietes& arbre, int modeListe) const {
  const bool clesDeContact = modeListe == ReglesListe::ParLettre || modeListe == ReglesListe::ParContact;
  // The picture of the node of key cle from the lists, its parent and
  // grandparent marked along.
  const auto image = [&](const QString& cle, int image, QTreeWidgetItem* parent) {
    QString num = cle.mid(1);
    // In these modes a key such as "s12 34" names company 12 and contact 34; only the company
    // number is looked up.
    if (clesDeContact) num = num.section(u' ', 0, 0);
    if (num.isEmpty()) return image;
    QTreeWidgetItem* grandParent = parent ? parent->parent() : nullptr;
    const auto marquerGroupes = [&](int image) {
      if (parent) arbre.DefinirImage(*parent, image);
      if (grandParent) arbre.DefinirImage(*grandParent, image);
    };
    bool message = false;
    if (Contient(m_messages, num)) {
      message = true;
      image = kImageMessage;
      marquerGroupes(kImageGroupeMessage);
    }
    if (Contient(m_evenements, num)) {
      image = message ? kImageEvenementEtMessage : kImageEvenement;
      // For a company in both lists this replaces the message picture just given to its groups, as
      // there is no combined picture for a group.
      marquerGroupes(kImageGroupeEvenement);
    }
    return image;
  };
  // Without any company to mark, every node bears its plain picture.
  const bool aucunSymbole = m_messages.trimmed().isEmpty() && m_evenements.trimmed().isEmpty();
  // Groups are marked while their descendants are visited, so a parent has to come before its
  // children in this order; visited later, it would get its own picture back over the mark.
  for (QTreeWidgetItem* noeud : arbre.Ordre()) {
    const int simple = arbre.AEnfants(*noeud) ? ReglesListe::kImageGroupe : ReglesListe::kImageFeuille;
    arbre.DefinirImage(*noeud, aucunSymbole ? simple : image(ArbreSocietes::Cle(*noeud), simple, noeud->parent()));
  }
  // The leaves not made yet get theirs when they are.
  arbre.ChoisirImagesEnAttente([&](const QString& cle, QTreeWidgetItem& parent) {
    return aucunSymbole ? ReglesListe::kImageFeuille : image(cle, ReglesListe::kImageFeuille, &parent);
  });
}

std::optional<bool> SymbolesArbre::APlanifiee(Base& base, qint64 numSoc, const QDateTime& maintenant) {
  // Starts at midnight so that events from earlier today count, and has no upper limit, unlike the
  // window of Remplir.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT DateEvenement, DateCreationEvt, Detail FROM Evenements "
                     "WHERE NumSoc = ? AND DateEvenement >= ? AND Utilisateur <> 'DELETED'"),
      {numSoc, Horloge::TexteBase(QDateTime(maintenant.date(), QTime(0, 0)))});
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    const QString detail = lignes.Texte(QStringLiteral("Detail"));
    if (detail.contains(kEmailRecu) || detail.contains(kTacheExecutee)) continue;
    const std::optional<QDateTime> date = Dates::LireDate(lignes.Texte(QStringLiteral("DateEvenement")));
    const std::optional<QDateTime> creation = Dates::LireDate(lignes.Texte(QStringLiteral("DateCreationEvt")));
    if (date && creation && *date > *creation) return true;
  }
  // Without this check a read that broke off would pass for a company with nothing planned.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return false;
}

bool SymbolesArbre::AUneAlerte(qint64 num) const { return m_evenements.contains(Encadre(num)); }

// One replacement pass is not enough for neighbours, which share a blank: " 12 12 " becomes " 12 "
// and only then " ". Putting a blank back keeps the others framed, as " 7 12 9 " becomes " 7 9 ".
void SymbolesArbre::SupprAlerte(qint64 num) {
  const QString cible = Encadre(num);
  while (m_evenements.contains(cible)) m_evenements.replace(cible, QStringLiteral(" "));
}

// Adds to the message list, so AUneAlerte and SupprAlerte do not see the number. A list just
// cleared lacks the opening blank, without which its first number would not be found.
void SymbolesArbre::AjoutAlerte(qint64 num) {
  if (m_messages.isEmpty()) m_messages = QStringLiteral(" ");
  m_messages += QString::number(num) + u' ';
}

// With both lists empty, the next DoitRemplir answers true whatever the size of the tree.
void SymbolesArbre::ReinitAlertes() {
  m_evenements.clear();
  m_messages.clear();
}
