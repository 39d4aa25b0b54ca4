#include "sales/SuiviAffaire.h"

#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Principale.h"

namespace SuiviAffaire {

namespace {

void CouperAvant(QString& texte, QStringView marque) {
  const qsizetype position = texte.indexOf(marque);
  if (position >= 0) texte.truncate(position);
}

}  // namespace

QString NettoyerTexteSuivi(const QString& texte) {
  static const QString kFinLigne = QStringLiteral("\r\n");
  QString t = texte;
  const qsizetype sujet = t.indexOf(u"Sujet :");
  if (sujet >= 0) {
    t = t.mid(sujet);
    const qsizetype finSujet = t.indexOf(kFinLigne);
    if (finSujet >= 0) t = t.mid(finSujet + 2);
    CouperAvant(t, u"\r\n>");
  }
  CouperAvant(t, u"De :");
  CouperAvant(t, u"[cid");
  CouperAvant(t, u"cid:");
  CouperAvant(t, u"(OTL");
  for (int passe = 0; passe < 3; ++passe) t.replace(QStringLiteral("\r\n\r\n"), kFinLigne);
  t.remove(u'_');
  return t;
}

QString LigneRealise(const QString& login, const QDate& jour) {
  return QStringLiteral("Tâche exécutée par ") + login + QStringLiteral(" le ") +
         jour.toString(QStringLiteral("dd/MM/yyyy"));
}

bool MarquerRealise(Base& base, qint64 numEvenement) {
  if (numEvenement <= 0) return false;
  return JournalEvenements::AjouterLigne(base, numEvenement, LigneRealise(Principale::Utilisateur(), Horloge::Aujourdhui()));
}

}  // namespace SuiviAffaire
