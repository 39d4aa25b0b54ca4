#include "sync/HeureSautee.h"

#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "core/TraceProcessus.h"
#include "sync/TimeMod.h"

namespace HeureSautee {

bool Dedans(const QDate& jour, const QTime& heure) {
  if (!jour.isValid() || !heure.isValid()) return false;
  return TimeMod::DecalagesFuseau(QDateTime(jour, heure, Qt::UTC)).isEmpty();
}

QString Ligne(qint64 num, const QString& detail, const QString& dateTexte) {
  const QString texte = dateTexte.trimmed();
  const QDate jour = QDate::fromString(texte.left(10), QStringLiteral("yyyy-MM-dd"));
  const QTime heure = QTime::fromString(texte.mid(11, 8), QStringLiteral("HH:mm:ss"));
  if (!Dedans(jour, heure)) return {};
  QString titre = NettoyerDetailEvenement(detail).section(QStringLiteral("\r\n"), 0, 0).simplified();
  if (titre.size() > 60) titre = titre.left(59) + u'…';
  return QStringLiteral("L'évènement n°%1 « %2 » du %3 à %4 tombe dans l'heure sautée au passage à l'heure d'été : il "
                        "n'est pas envoyé.")
      .arg(num)
      .arg(titre, jour.toString(QStringLiteral("dd/MM/yyyy")), heure.toString(QStringLiteral("HH:mm")));
}

void Signaler(const QString& procedure, const QStringList& lignes) {
  if (lignes.isEmpty()) return;
  for (const QString& ligne : lignes) Logs::LogErreur(procedure, 0, ligne);
  if (Principale::EstInstanceAuto()) {
    TraceProcessus::AjouterEtape(QStringLiteral(" : %1 évènement(s) dans l'heure sautée, non envoyé(s)").arg(lignes.size()));
    return;
  }
  AfficherMessage(lignes.join(QStringLiteral("\r\n")), 0);
}

}  // namespace HeureSautee
