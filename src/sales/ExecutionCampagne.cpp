#include "sales/ExecutionCampagne.h"

#include "core/FusionDocuments.h"
#include "core/TraitementChaines.h"

#include <QDateTime>

namespace ExecutionCampagne {

QString Corps(const QString& modele) {
  QString corps = modele;
  for (const char* ouverture : {"<BODY>", "<body>", "<Body>"}) {
    const qsizetype position = corps.indexOf(QLatin1String(ouverture));
    if (position >= 0) {
      corps = corps.mid(position);
      break;
    }
  }
  for (const char* fermeture : {"</BODY>", "</body>", "</Body>"}) {
    const qsizetype position = corps.indexOf(QLatin1String(fermeture));
    if (position >= 0) {
      corps = corps.left(position + qsizetype(qstrlen(fermeture)));
      break;
    }
  }
  return corps;
}

QString Adresse(const QString& ligne) {
  const qsizetype ouverture = ligne.lastIndexOf(u'(');
  if (ouverture < 0) return QString();
  const qsizetype fermeture = ligne.indexOf(u')', ouverture);
  return (fermeture < 0 ? ligne.mid(ouverture + 1) : ligne.mid(ouverture + 1, fermeture - ouverture - 1)).trimmed();
}

qint64 Contact(const QString& ligne) {
  const qsizetype crochet = ligne.lastIndexOf(u'[');
  if (crochet < 0) return -1;
  return qint64(TraitementChaines::ValeurEnTete(ligne.mid(crochet + 1)));
}

std::pair<QString, QString> Noms(const QString& ligne, const QString& prenomPrecedent) {
  const QString partie = ligne.section(u',', 0, 0).trimmed();
  const qsizetype blanc = partie.indexOf(u' ');
  if (blanc < 0) return {prenomPrecedent, partie};
  return {partie.left(blanc), partie.mid(blanc + 1).trimmed()};
}

QString Fusionner(const QString& corps, qint64 numContact, const QString& nom, const QString& adresse) {
  if (numContact >= 0) return FusionDocuments::FusionnerHtml(corps, -1, qint32(numContact), 0);
  QString texte = corps;
  const auto remplacer = [&texte](const char* jeton, const QString& valeur) {
    texte.replace(QLatin1String(jeton), valeur.toHtmlEscaped());
  };
  remplacer("#nom#", nom);
  remplacer("#nommaj#", nom.toUpper());
  remplacer("#prenom#", QString());
  remplacer("#titre#", QString());
  remplacer("#adresse1#", adresse);
  remplacer("#adresse2#", QString());
  remplacer("#cp#", QString());
  remplacer("#ville#", QString());
  return FusionDocuments::FusionnerHtml(texte, -1, -1, 0);
}

QString Expediteur(const QString& raisonSociale, const QString& adresse) {
  QString nom = raisonSociale;
  for (const QChar c : {QChar(u'<'), QChar(u'>'), QChar(u'\r'), QChar(u'\n')}) nom.remove(c);
  return nom + u'<' + adresse + u'>';
}

QString AdresseExpediteur(const QString& boite, const QString& emailSociete, const QString& monEmail) {
  if (boite.contains(u'@')) return boite;
  return emailSociete.isEmpty() ? monEmail : emailSociete;
}

QString LigneIssue(const QDateTime& instant, bool reussi) {
  return instant.toString(QStringLiteral("HH:mm:ss")) +
         (reussi ? QStringLiteral(" : Envoi réussi") : QStringLiteral(" : Echec d envoi"));
}

}  // namespace ExecutionCampagne
