#include "events/ModEvenements.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "events/ConventionsEvenements.h"
#include "events/NomsEvenements.h"

#include <QWidget>

namespace {

// The company screen's follow-up shows that company, or any company when the
// caller did not know which one (0).
void RafraichirSuivi(int numSociete) {
  QWidget* ecran = Fenetres::Instance(QStringLiteral("FormProspect"));
  if (!ecran) return;
  const int affichee = ecran->property("Num").toString().toInt();
  if (affichee <= 0) return;
  if (numSociete == affichee || numSociete == 0) Fenetres::Appeler(QStringLiteral("FormProspect"), NomsEvenements::kInitSuivi);
}

void RafraichirAgenda() { Fenetres::Appeler(QStringLiteral("FormListeActions"), "ActualiserListe"); }

}  // namespace

bool MarquerRealise(int numEvenement, int numSociete, const QString& date, const QString& texte) {
  Q_UNUSED(texte);
  const QDateTime maintenant = Horloge::Maintenant();
  const QString ligne = QStringLiteral(" \r\n") + Traduire(QStringLiteral("Tâche exécutée le")) + u' ' +
                        maintenant.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u' ' +
                        Traduire(QStringLiteral("par")) + u' ' + Principale::Utilisateur();
  const bool sansDate = date.left(10) == u"01/01/2030" && numEvenement >= 1;
  bool ecrit = false;
  if (std::shared_ptr<Base> base = OuvrirBase()) {
    QString sql = QStringLiteral("UPDATE Evenements SET Detail = coalesce(Detail, '') || ?, DtMAJ = ?");
    QVariantList valeurs{ligne, maintenant};
    if (sansDate) {
      sql += QStringLiteral(", DateEvenement = ?");
      valeurs << maintenant;
    }
    sql += QStringLiteral(" WHERE Num = ?");
    valeurs << numEvenement;
    ecrit = base->Executer(sql, valeurs);
  }
  if (!ecrit) {
    AfficherMessage(QStringLiteral("Problème lors de la mise à jour."), 0);
    return false;
  }
  RafraichirSuivi(numSociete);
  RafraichirAgenda();
  return true;
}

bool SupprimerEvenement(int numEvenement, int numSociete, const QString& date, const QString& texte) {
  Q_UNUSED(date);
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cet évènement ?"), 4) != Reponse::Oui) return false;
  std::shared_ptr<Base> base = OuvrirBase();
  bool ecrit = false;
  if (base) {
    if (Principale::Coche(QStringLiteral("ModeSynchro")) == 1)
      ecrit = base->Executer(QStringLiteral("UPDATE Evenements SET Utilisateur = 'DELETED', DtMAJ = ? WHERE Num = ?"),
                             QVariantList{Horloge::Maintenant(), numEvenement});
    else
      ecrit = base->Executer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {numEvenement});
  }
  if (!ecrit) {
    AfficherMessage(QStringLiteral("Problème lors de la mise à jour."), 0);
    return false;
  }
  RafraichirSuivi(numSociete);
  RafraichirAgenda();
  Fenetres::Appeler(QStringLiteral("FormNewCal"), "ActualiserCalendrier");
  const QString majuscules = texte.toUpper();
  if (majuscules.contains(QStringLiteral(" TOUS LES ")) || majuscules.contains(QStringLiteral(" CHAQUE ")))
    ChargerRecurrents(true);
  return true;
}

QString NettoyerDetail(const QString& texte) {
  using namespace Evenements;
  QString resultat = texte;
  auto couperAvant = [&](const QString& marque) {
    const qsizetype position = resultat.indexOf(marque);
    if (position >= 0) resultat.truncate(position);
  };
  auto garderApres = [&](const QString& marque) {
    const qsizetype position = resultat.indexOf(marque);
    if (position >= 0) resultat = resultat.mid(position + marque.size());
  };
  couperAvant(kOrigineGoogle);
  couperAvant(kOrigineOutlook);
  couperAvant(kOrigineBrennix);
  garderApres(kEcrit);
  garderApres(kRappel);
  resultat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  couperAvant(kLienOutlook);
  couperAvant(kImageMail);
  // Attachment references at the start: the reference, its file name and
  // the extension with the blank after it go.
  for (int i = 0; i < 5; ++i) {
    const qsizetype position = resultat.indexOf(kPieceJointe);
    if (position < 0 || position > 8) continue;
    resultat = resultat.mid(position);
    const qsizetype point = resultat.indexOf(u'.');
    resultat = point >= 0 ? resultat.mid(point + 5) : resultat.mid(4);
  }
  resultat = resultat.trimmed();
  resultat.replace(u';', u',');
  return resultat;
}
