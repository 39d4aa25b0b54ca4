// Duplicate removal: contacts marked for a user's review, duplicate events
// marked deleted, repeated names of queries, processes and templates
// removed. Each pass reads one sorted selection from first to last row,
// keeping only the previous key, and writes the marks afterwards in batches.

#include "automation/MaintenanceLots.h"
#include "automation/ModMaintenance.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/ModTelephone.h"
#include "core/Principale.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>

namespace ModMaintenance {
namespace {

// The marks found by a pass: the keys of the rows to change.
using Marques = QList<qint64>;

// Walks the selection; a row whose key equals the previous one is marked and
// leaves the previous key as it was. Nothing when the walk failed.
std::optional<Marques> Parcourir(Base& base, const QString& sql, const QVariantList& parametres,
                                 const std::function<QStringList(const Enregistrements&)>& cle) {
  Enregistrements lignes = base.OuvrirEnregistrements(sql, parametres);
  if (!lignes.EstOuvert()) return std::nullopt;
  Marques marques;
  QStringList precedente;
  bool premiere = true;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    const QStringList courante = cle(lignes);
    if (!premiere && courante == precedente) {
      marques << lignes.Entier(0);
    } else {
      precedente = courante;
      premiere = false;
    }
  }
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return marques;
}

// The events of the list marked "DELETED", kLot at a time, through the
// journal's writer.
int MarquerEvenements(Base& base, const Marques& marques) {
  int marquees = 0;
  const QString maintenant = Horloge::MaintenantTexteBase();
  for (qsizetype debut = 0; debut < marques.size(); debut += kLot) {
    JournalEvenements::Modification supprime;
    supprime.utilisateur = QStringLiteral("DELETED");
    supprime.dtMAJ = maintenant;
    const Marques lot = marques.mid(debut, kLot);
    // A batch refused is skipped; the next ones are still tried.
    if (JournalEvenements::Modifier(base, lot, supprime)) marquees += int(lot.size());
  }
  return marquees;
}

QStringList CleContact(const Enregistrements& l) {
  static const QLocale systeme = QLocale::system();
  return {l.Texte(1).toLower(), l.Texte(2).toLower(), FormaterNumero(l.Texte(3), 0, QString(), systeme).toLower()};
}

}  // namespace

QString CleDate(const QString& dateBase) {
  // "YYYY-MM-DD HH:MM:SS" rewritten by hand: this runs once per event.
  const auto chiffres = [&dateBase](std::initializer_list<int> places) {
    for (const int i : places)
      if (!dateBase.at(i).isDigit()) return false;
    return true;
  };
  if (dateBase.size() != 19 || dateBase.at(4) != u'-' || dateBase.at(7) != u'-' || dateBase.at(10) != u' ' ||
      !chiffres({0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}))
    return dateBase.left(14);
  QString cle;
  cle.reserve(14);
  cle.append(QStringView(dateBase).mid(8, 2)).append(u'/').append(QStringView(dateBase).mid(5, 2)).append(u'/');
  cle.append(QStringView(dateBase).left(4));
  if (QStringView(dateBase).mid(11) != u"00:00:00") cle.append(u' ').append(QStringView(dateBase).mid(11, 2)).append(u':');
  return cle;
}

int MarquerContactsEnDouble(Base& base) {
  const auto marques = Parcourir(
      base, QStringLiteral("SELECT Num, Nom, Email, Telephone FROM Contacts ORDER BY Nom, Email, Telephone, Num"), {}, CleContact);
  if (!marques) return -1;
  const QString maintenant = Horloge::MaintenantTexteBase();
  int marques_ = 0;
  for (qsizetype debut = 0; debut < marques->size(); debut += kLot) {
    Transaction lot(base);
    int dansLot = 0;
    for (qsizetype i = debut; i < qMin(marques->size(), debut + kLot); ++i) {
      if (base.Executer(QStringLiteral("UPDATE Contacts SET Nom = ? || IFNULL(Nom, ''), DtMAJ = ? WHERE Num = ?"),
                        {QString::fromUtf16(kMarqueDoublon), maintenant, marques->at(i)}))
        ++dansLot;
    }
    if (lot.Valider()) marques_ += dansLot;
  }
  return marques_;
}

int MarquerEvenementsRecentsEnDouble(Base& base) {
  const QString depuis = Horloge::TexteBase(Horloge::Maintenant().addDays(-30));
  const auto marques = Parcourir(
      base,
      QStringLiteral("SELECT Num, DateEvenement, NumSoc, Detail FROM Evenements WHERE DateEvenement > ? "
                     "ORDER BY DateEvenement, NumSoc, Detail, Detail COLLATE BINARY, Num"),
      {depuis}, [](const Enregistrements& l) {
        return QStringList{CleDate(l.Texte(1)), l.Texte(3), l.Texte(2)};
      });
  return marques ? MarquerEvenements(base, *marques) : 0;
}

int MarquerTousEvenementsEnDouble(Base& base) {
  const auto marques = Parcourir(
      base,
      QStringLiteral("SELECT Num, DateEvenement, NumSoc, Detail FROM Evenements "
                     "ORDER BY DateEvenement, Detail, Detail COLLATE BINARY, Num"),
      {}, [](const Enregistrements& l) {
        return QStringList{CleDate(l.Texte(1)), l.Texte(2), l.Texte(3).left(200)};
      });
  return marques ? MarquerEvenements(base, *marques) : 0;
}

QString TexteBilan(const BilanDoublons& bilan) {
  return QStringLiteral("Doublons supprimés : %1 contacts, %2 évènements")
      .arg(bilan.contacts)
      .arg(bilan.evenementsRecents + bilan.evenementsTous);
}

bool SupprimerDoublonsTable(Base& base, const QString& table, const QString& colonne) {
  // Only these names ever enter the SQL text.
  static const struct {
    const char* table;
    const char* colonne;
  } kPaires[] = {{"Requetes", "NomReq"}, {"Processus", "Description"}, {"Modeles", "NomModele"}};
  QString t, c;
  for (const auto& paire : kPaires) {
    if (table == QLatin1String(paire.table) && colonne == QLatin1String(paire.colonne)) {
      t = QString::fromLatin1(paire.table);
      c = QString::fromLatin1(paire.colonne);
    }
  }
  if (t.isEmpty()) {
    Logs::LogErreur(QStringLiteral("ModMaintenance.SupprimerDoublonsTable"), 0,
                    QStringLiteral("Table ou colonne refusée : ") + table + u'.' + colonne);
    return false;
  }
  // Equal names side by side even where the column's order ignores case;
  // the oldest of each name stays.
  const auto lignes = Lots::Lire(
      base, QStringLiteral("SELECT Num, %2 FROM %1 ORDER BY %2, %2 COLLATE BINARY, Num").arg(t, c));
  if (!lignes) return false;
  QList<qint64> doublons;
  int nuls = 0;
  QString precedente;  // an empty name is marked from the first one on
  for (const Lots::Ligne& ligne : *lignes) {
    if (ligne.at(1).isNull()) {
      ++nuls;
      continue;
    }
    const QString valeur = ligne.at(1).toString();
    if (valeur == precedente) doublons << ligne.at(0).toLongLong();
    precedente = valeur;
  }
  if (nuls > 0)
    Logs::LogDebug(QStringLiteral("SupprimerDoublonsTable"), t + u'.' + c + QStringLiteral(" sans valeur"), QString::number(nuls));
  const QString marquer = QStringLiteral("UPDATE %1 SET %2 = 'DELETED' WHERE Num = ?").arg(t, c);
  if (!Lots::Ecrire(base, doublons.size(), [&](qsizetype i) { return base.Executer(marquer, {doublons.at(i)}); }))
    return false;
  return base.Executer(QStringLiteral("DELETE FROM %1 WHERE %2 = 'DELETED' COLLATE BINARY").arg(t, c));
}

}  // namespace ModMaintenance

QString SupprimerDoublons(bool proposerToutePeriode) {
  using namespace ModMaintenance;
  BilanDoublons bilan;
  auto base = OuvrirBase();
  if (!base) return TexteBilan(bilan);
  const bool interactif = Principale::LigneDeCommande.isEmpty();
  if (interactif) Lots::Annoncer(QStringLiteral("Suppression dbl contacts"));
  bilan.contacts = MarquerContactsEnDouble(*base);
  // The contacts could not be read to the end: the event passes do not run.
  if (bilan.contacts < 0) {
    bilan.contacts = 0;
    return TexteBilan(bilan);
  }
  if (interactif) Lots::Annoncer(QStringLiteral("Suppression dbl evt"));
  bilan.evenementsRecents = MarquerEvenementsRecentsEnDouble(*base);
  if (bilan.evenementsRecents == 0 && proposerToutePeriode &&
      AfficherMessage(QStringLiteral("Aucun doublon sur les 30 derniers jours, souhaitez-vous étendre le traitement sur "
                                     "toute la période ? Cela peut prendre un certain temps."),
                      1) == Reponse::Ok) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    bilan.toutePeriode = true;
    bilan.evenementsTous = MarquerTousEvenementsEnDouble(*base);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
  }
  return TexteBilan(bilan);
}
