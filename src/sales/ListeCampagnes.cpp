/*
 * Turns the rows of Campagnes into a flat list of tree nodes, where a child names its parent by
 * index, and turns a node's key back into a campaign number. Lire gives the rows in date order,
 * which Construire needs since it opens a day node only when the day text changes. No state is
 * kept between calls.
 */
#include "sales/ListeCampagnes.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/TraitementChaines.h"
#include "sales/CampagnesStore.h"

#include <QDate>
#include <QDateTime>

namespace ListeCampagnes {

namespace {

// Zero and above get a leading blank, a negative number has its sign there: 12 gives " 12", -3
// gives "-3". Campaign keys thus read "n 12", which CampagneDeCle must be able to parse.
QString Espace(qint64 nombre) { return nombre < 0 ? QString::number(nombre) : u' ' + QString::number(nombre); }

}  // namespace

QString Jour(const QString& dateCampagne) {
  const QDate jour = QDate::fromString(dateCampagne.left(10), Qt::ISODate);
  return jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yyyy")) : dateCampagne.left(10);
}

QString DateAffichee(const QString& dateCampagne) {
  const QDateTime instant = QDateTime::fromString(dateCampagne.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return instant.isValid() ? instant.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : dateCampagne;
}

QString CalculerInitiales(const QString& utilisateur) {
  const QString cle = TraitementChaines::NormaliserTexte(utilisateur);
  const qsizetype blanc = cle.indexOf(u' ');
  if (blanc < 0) return cle.left(2);
  return cle.left(1) + cle.mid(blanc + 1, 1);
}

QString MotDuNoeud(const QString& typeModele) {
  if (typeModele == CampagnesStore::kCodeMailing) return QStringLiteral("E-mails");
  if (typeModele == CampagnesStore::kCodeCourrier) return QStringLiteral("Courrier");
  if (typeModele == CampagnesStore::kCodePhoning) return QStringLiteral("Phone");
  return QString();
}

QString TexteCampagne(const Ligne& l) {
  return MotDuNoeud(l.typeModele) + u' ' + CalculerInitiales(l.utilisateur) + u',' + Espace(l.nbDestinataires) +
         QStringLiteral("Dest.");
}

QList<Noeud> Construire(const QList<Ligne>& lignes) {
  QList<Noeud> noeuds;
  // Index in noeuds of the day node being filled, the parent of the campaign nodes and of their
  // template lines alike. It stays -1 until the first row, so that even an empty day text opens a
  // node.
  int jour = -1;
  QString jourCourant;
  for (const Ligne& l : lignes) {
    const QString texteJour = Jour(l.dateCampagne);
    if (jour < 0 || texteJour != jourCourant) {
      jourCourant = texteJour;
      noeuds.append({texteJour, texteJour, -1, Genre::Jour});
      jour = int(noeuds.size()) - 1;
    }
    const QString cle = u'n' + Espace(l.num);
    noeuds.append({cle, TexteCampagne(l), jour, Genre::Campagne});
    noeuds.append({cle + QStringLiteral("Det"), l.modele.left(kLongueurModele), jour, Genre::Modele});
  }
  return noeuds;
}

std::optional<QList<Ligne>> Lire(Base& base, QString* erreur) {
  Enregistrements r = base.OuvrirEnregistrements(QStringLiteral(
      "SELECT Num, DateCampagne, Utilisateur, NbDestinataires, TypeModele, Modele FROM Campagnes "
      "ORDER BY DateCampagne, Num"));
  QList<Ligne> lignes;
  for (; r.EstOuvert() && !r.EstFin(); r.Suivant())
    lignes.append({r.Entier(0), r.Texte(1), r.Texte(2), r.Entier(3), r.Texte(4), r.Texte(5)});
  // The error must be picked up before Fermer. Rows gathered before a failure are dropped, so that
  // a partial list does not pass for the whole.
  const ErreurBase echec = r.EstOuvert() ? r.Erreur() : base.DerniereErreur();
  r.Fermer();
  if (echec.EstErreur()) {
    if (erreur) *erreur = TexteBaseIndisponible(echec);
    return std::nullopt;
  }
  return lignes;
}

// "n 12Det" loses its "n", then "Det", then its blank, and gives 12; "n 12" gives the same. A day
// key such as "05/03/2024" is refused by the first test.
std::optional<qint64> CampagneDeCle(const QString& cle) {
  if (!cle.startsWith(u'n')) return std::nullopt;
  QString reste = cle.mid(1);
  if (reste.endsWith(QStringLiteral("Det"))) reste.chop(3);
  bool ok = false;
  const qint64 num = reste.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return num;
}

QString FiltreAfficherDansSocietes(qint64 numCampagne, const QString& dateCampagne) {
  QDate jour = QDate::fromString(dateCampagne.left(10), Qt::ISODate);
  // An unreadable date falls back to a day so early that the date test hardly restricts the
  // entries, and the campaign code sought in Detail does the selecting.
  if (!jour.isValid()) jour = QDate(1899, 12, 30);
  return QStringLiteral(" where Societes.Num in (SELECT NumSoc FROM Evenements WHERE DateEvenement >= '%1' AND "
                        "instr(Detail, '%2') > 0)")
      .arg(jour.toString(Qt::ISODate), CampagnesStore::Code(numCampagne));
}

}  // namespace ListeCampagnes
