#include "agenda/EnregistrementAction.h"

#include "agenda/ReglesAction.h"
#include "core/Base.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"

namespace EnregistrementAction {

namespace {

bool Journaliser(Base& base, const char* ou, bool reussi) {
  if (!reussi) Logs::LogErreur(QString::fromLatin1(ou), base.DerniereErreur().code, base.DerniereErreur().description);
  return reussi;
}

}  // namespace

bool NatureManquante(const QString& texte) {
  // Positions counted from 1, 0 for a text without comma.
  const qsizetype virgule = texte.indexOf(u',') + 1;
  return virgule == texte.size() - 1 && texte.size() < 25;
}

QString NormaliserHeure(const QString& heure) {
  QString h = heure;
  h.replace(u'h', u':').replace(u'H', u':').remove(u' ');
  if (TraitementChaines::ValeurEnTete(h) > 0) {
    if (h.endsWith(u':')) h += QStringLiteral("00");
    if (h.size() < 3) h += QStringLiteral(":00");
  }
  return h;
}

std::optional<QTime> HeureEnregistree(const QString& normalisee) {
  if (normalisee.isEmpty()) return QTime(0, 0);
  return ReglesAction::LireHeure(normalisee);
}

bool Planifiee(const QDateTime& creation, const QDate& jour, const QTime& heure) {
  if (!creation.isValid() || !jour.isValid()) return false;
  return creation.date() < jour || (creation.date() == jour && creation.time() < heure);
}

QString AvecCRLF(const QString& texte) {
  QString t = texte;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  return t;
}

QString DetailStocke(const QString& texte, const QString& lienOutlook) {
  return AvecCRLF(texte) + QStringLiteral("\r\n") + lienOutlook;
}

QString AvecEnTete(const QString& texte, const QString& assigne, const QString& login) {
  if (assigne == login || texte.contains(QStringLiteral("vous écrit :"))) return texte;
  return login + kEcrit + u'\n' + texte;
}

QString SansLienOutlook(const QString& texte) {
  const qsizetype tag = texte.indexOf(Evenements::kLienOutlook);
  return tag < 0 ? texte : texte.left(tag);
}

QString EtiquetteProcessus(const QString& texte) {
  const qsizetype marque = texte.indexOf(QStringLiteral("automatique (PRC"));
  if (marque < 0) return QString();
  const qsizetype debut = marque + 12;
  const qsizetype fin = texte.indexOf(u')', debut);
  if (fin < 0) return QString();
  return texte.mid(debut, fin - debut + 1);
}

bool EcrireAction(Base& base, const LigneAction& ligne) {
  const QString date = ligne.information ? QStringLiteral("DateCreationEvt") : QStringLiteral("?");
  QVariantList valeurs{Horloge::MaintenantTexteBase(), ligne.numSoc, ligne.detail};
  if (!ligne.information) valeurs << Horloge::TexteBase(ligne.dateEvenement);
  valeurs << ligne.utilisateur << ligne.num;
  const bool ecrit = base.Executer(QStringLiteral("UPDATE Evenements SET DtMAJ = ?, NumSoc = ?, Detail = ?, DateEvenement = ") + date +
                                       QStringLiteral(", Utilisateur = ? WHERE Num = ?"),
                                   valeurs);
  if (ecrit && base.LignesModifiees() == 0) {
    Logs::LogErreur(QStringLiteral("EcrireAction"), 0, QStringLiteral("Evènement %1 introuvable").arg(ligne.num));
    return false;
  }
  return Journaliser(base, "EcrireAction", ecrit);
}

bool EcrireTexte(Base& base, qint64 num, const QString& detail) {
  return Journaliser(base, "EcrireTexte",
                     base.Executer(QStringLiteral("UPDATE Evenements SET DtMAJ = ?, Detail = ? WHERE Num = ?"),
                                   {Horloge::MaintenantTexteBase(), detail, num}));
}

QList<qint64> RangsChaine(Base& base, qint64 numSoc, const QString& etiquette) {
  QList<qint64> rangs;
  if (etiquette.isEmpty()) return rangs;
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Evenements WHERE NumSoc = ? AND instr(Detail, ?) > 0 ORDER BY Num"), {numSoc, etiquette});
  for (; !lignes.EstFin(); lignes.Suivant()) rangs << lignes.Champ(0).toLongLong();
  return rangs;
}

bool SupprimerChaine(Base& base, qint64 numSoc, const QString& etiquette, bool synchronise) {
  if (etiquette.isEmpty()) return false;
  const QString rangs = QStringLiteral(" WHERE NumSoc = ? AND instr(Detail, ?) > 0");
  if (synchronise)
    return Journaliser(base, "SupprimerChaine",
                       base.Executer(QStringLiteral("UPDATE Evenements SET DtMAJ = ?, Utilisateur = ?") + rangs,
                                     {Horloge::MaintenantTexteBase(), Evenements::kSupprime, numSoc, etiquette}));
  return Journaliser(base, "SupprimerChaine", base.Executer(QStringLiteral("DELETE FROM Evenements") + rangs, {numSoc, etiquette}));
}

}  // namespace EnregistrementAction
