/*
 * Takes a printed document from an empty place on disk to its preview. A caller runs Preparer,
 * then Ecrire, then Montrer, and stops at the first empty path or false.
 */
#include "reporting/FichierImpression.h"

#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/ImpressionHtml.h"
#include "core/MessageBox.h"
#include "core/PageImprimee.h"
#include "platform/FichiersVerrouilles.h"

#include <QWidget>

namespace FichierImpression {

QString Preparer() {
  const QString chemin = Chemins::FichierTemporaire(QString::fromLatin1(kTempQuorvel));
  // The old copy goes first, so that a failed write cannot leave an earlier document to be
  // previewed as the new one.
  if (chemin.isEmpty() || !FichiersVerrouilles::Supprimer(chemin)) return QString();
  return chemin;
}

QString CheminAnnonce() { return Chemins::NomDossierTemporairePrive() + u'/' + QString::fromLatin1(kTempQuorvel); }

bool Ecrire(const QString& chemin, const QStringList& lignes) { return Ecrire(chemin, PageImprimee::Octets(lignes)); }

bool Ecrire(const QString& chemin, const QByteArray& octets) {
  // The message is shown here, so a caller that gets false has only to stop.
  if (PageImprimee::Ecrire(chemin, octets)) return true;
  AfficherMessage(PageImprimee::kMessageEcriture + chemin, 0);
  return false;
}

bool Montrer(const QString& chemin, Attente attente) {
  // Null when there is no main window or it is not a widget.
  auto* parent = dynamic_cast<QWidget*>(Fenetres::Cadre());
  if (attente == Attente::Signalee) return PageImprimee::MontrerApercu(chemin, parent);
  return ImpressionHtml::AttendreEtAfficherApercu(chemin, parent, PageImprimee::Reglages::Courants().delaiMs);
}

}  // namespace FichierImpression
