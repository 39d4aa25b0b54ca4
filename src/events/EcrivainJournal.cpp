// The SQL of the journal writer: what core's JournalEvenements runs once the
// right is checked. One deletion path: the calendar copies of each entry go
// first, then the row, marked "DELETED" in synchronised mode so that the
// other workstations learn of it, removed otherwise.

#include "events/EcrivainJournal.h"

#include "core/Base.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/Principale.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"
#include "sync/GCalModule.h"
#include "sync/ModOutlook.h"

namespace {

using JournalEvenements::Entree;
using JournalEvenements::Modification;

void Journaliser(Base& base, const QString& operation) {
  Logs::LogErreur(QStringLiteral("JournalEvenements.") + operation, base.DerniereErreur().code, base.DerniereErreur().description);
}

// The company of an existing entry; nullopt for an entry that is not there
// (logged) or a failed read.
std::optional<qint64> SocieteDe(Base& base, qint64 num, const QString& operation) {
  const ValeurLue lue = base.Valeur(QStringLiteral("SELECT coalesce(NumSoc, 0) FROM Evenements WHERE Num = ?"), {num});
  if (lue.Echec()) {
    Journaliser(base, operation);
    return std::nullopt;
  }
  if (!lue.Trouvee()) {
    Logs::LogErreur(QStringLiteral("JournalEvenements.") + operation, 0, QStringLiteral("Evènement %1 introuvable").arg(num));
    return std::nullopt;
  }
  return lue.valeur.toLongLong();
}

std::optional<qint64> Ajouter(Base& base, const Entree& e) {
  const QString dtMAJ = e.dtMAJ.isEmpty() ? Horloge::MaintenantTexteBase() : e.dtMAJ;
  QString colonnes = QStringLiteral("NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ");
  QString marques = QStringLiteral("?, ?, ?, ?, ?, ?");
  QVariantList valeurs{e.numSoc, e.dateEvenement, e.dateCreation, e.utilisateur, e.detail, dtMAJ};
  if (e.num > 0) {
    colonnes.prepend(QStringLiteral("Num, "));
    marques.prepend(QStringLiteral("?, "));
    valeurs.prepend(e.num);
  }
  if (!base.Executer(QStringLiteral("INSERT INTO Evenements (%1) VALUES (%2)").arg(colonnes, marques), valeurs)) {
    Journaliser(base, QStringLiteral("Ajouter"));
    return std::nullopt;
  }
  return e.num > 0 ? e.num : base.DernierNum();
}

std::optional<qint64> AjouterLigne(Base& base, qint64 num, const QString& ligne) {
  const std::optional<qint64> numSoc = SocieteDe(base, num, QStringLiteral("AjouterLigne"));
  if (!numSoc) return std::nullopt;
  if (!base.Executer(QStringLiteral("UPDATE Evenements SET Detail = coalesce(Detail, '') || ?, DtMAJ = ? WHERE Num = ?"),
                     {QString(QStringLiteral("\r\n") + ligne), Horloge::MaintenantTexteBase(), num})) {
    Journaliser(base, QStringLiteral("AjouterLigne"));
    return std::nullopt;
  }
  return numSoc;
}

std::optional<qint64> Modifier(Base& base, qint64 num, const Modification& m) {
  const std::optional<qint64> numSoc = SocieteDe(base, num, QStringLiteral("Modifier"));
  if (!numSoc) return std::nullopt;
  QStringList affectations{QStringLiteral("DtMAJ = ?")};
  QVariantList valeurs{m.dtMAJ.isEmpty() ? Horloge::MaintenantTexteBase() : m.dtMAJ};
  const auto poser = [&](const char* colonne, const QVariant& valeur) {
    affectations << QLatin1String(colonne) + QStringLiteral(" = ?");
    valeurs << valeur;
  };
  if (m.numSoc) poser("NumSoc", *m.numSoc);
  if (m.dateEvenement) poser("DateEvenement", *m.dateEvenement);
  if (m.dateCreation) poser("DateCreationEvt", *m.dateCreation);
  if (m.utilisateur) poser("Utilisateur", *m.utilisateur);
  if (m.detail) poser("Detail", *m.detail);
  valeurs << num;
  if (!base.Executer(QStringLiteral("UPDATE Evenements SET ") + affectations.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE Num = ?"),
                     valeurs)) {
    Journaliser(base, QStringLiteral("Modifier"));
    return std::nullopt;
  }
  return numSoc;
}

// The entry's copies in the desktop calendar and in Google's go with it.
void SupprimerCopies(qint64 num) {
  if (Principale::Coche(QStringLiteral("MAJOutlook")) == 1) ExporterEvtOutlook(int(num), true, false);
  SupprimerEvtGoogle(QString::number(num));
}

std::optional<QList<qint64>> Supprimer(Base& base, const QList<qint64>& nums, JournalEvenements::Retrait retrait) {
  const bool synchronise =
      retrait == JournalEvenements::Retrait::SelonMode && Principale::Coche(QStringLiteral("ModeSynchro")) == 1;
  Transaction transaction(base);
  if (!transaction.EstOuverte()) {
    Journaliser(base, QStringLiteral("Supprimer"));
    return std::nullopt;
  }
  QList<qint64> societes;
  for (const qint64 num : nums) {
    const ValeurLue lue = base.Valeur(QStringLiteral("SELECT coalesce(NumSoc, 0) FROM Evenements WHERE Num = ?"), {num});
    if (lue.Echec()) {
      Journaliser(base, QStringLiteral("Supprimer"));
      return std::nullopt;
    }
    if (lue.Trouvee()) societes << lue.valeur.toLongLong();
    if (retrait != JournalEvenements::Retrait::SansCopies) SupprimerCopies(num);
    const bool ecrit = synchronise
                           ? base.Executer(QStringLiteral("UPDATE Evenements SET Utilisateur = ?, DtMAJ = ? WHERE Num = ?"),
                                           {Evenements::kSupprime, Horloge::MaintenantTexteBase(), num})
                           : base.Executer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {num});
    if (!ecrit) {
      Journaliser(base, QStringLiteral("Supprimer"));
      return std::nullopt;
    }
  }
  if (!transaction.Valider()) {
    Journaliser(base, QStringLiteral("Supprimer"));
    return std::nullopt;
  }
  return societes;
}

}  // namespace

void EnregistrerJournalEvenements() {
  JournalEvenements::Installer({
      Ajouter,
      AjouterLigne,
      Modifier,
      Supprimer,
      [](const QString& texte, int numSoc, const QString& dateTexte) { ::AjouterEvenement(texte, numSoc, dateTexte); },
      [](int num, int numSoc, const QString& date, const QString& texte) { return ::SupprimerEvenement(num, numSoc, date, texte); },
      [](const QString& texte) { return ::InterpreterDate(texte); },
      [](const QString& texte) { return ::InterpreterHeure(texte); },
  });
}
