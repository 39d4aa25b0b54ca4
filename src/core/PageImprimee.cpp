#include "core/PageImprimee.h"

#include "core/Chemins.h"
#include "core/ImpressionHtml.h"
#include "core/MessageBox.h"
#include "platform/FichiersVerrouilles.h"

#include <QSaveFile>

namespace PageImprimee {

Reglages& Reglages::Courants() {
  static Reglages reglages;
  return reglages;
}

QString Echapper(const QString& texte) {
  QString sortie;
  sortie.reserve(texte.size());
  for (const QChar c : texte) {
    if (c == u'&')
      sortie += QStringLiteral("&amp;");
    else if (c == u'<')
      sortie += QStringLiteral("&lt;");
    else if (c == u'>')
      sortie += QStringLiteral("&gt;");
    else
      sortie += c;
  }
  return sortie;
}

QString ChoisirFichier() {
  const QString dossier = Chemins::DossierTemporairePrive();
  if (dossier.isEmpty()) return QString();
  for (const char* nom : {"/Brennix.html", "/Brennix2.html"}) {
    const QString fichier = dossier + QLatin1String(nom);
    if (FichiersVerrouilles::Supprimer(fichier)) return fichier;
  }
  const QString dernier = dossier + QStringLiteral("/Brennix3.html");
  (void)FichiersVerrouilles::Supprimer(dernier);
  return dernier;
}

QByteArray Octets(const QStringList& lignes) {
  QByteArray octets;
  for (const QString& ligne : lignes) {
    octets.reserve(octets.size() + ligne.size() + 2);
    for (const char32_t c : ligne.toUcs4()) {
      if (c < 0x80)
        octets += char(c);
      else
        octets += "&#" + QByteArray::number(quint32(c)) + ';';
    }
    octets += "\r\n";
  }
  return octets;
}

bool Ecrire(const QString& chemin, const QStringList& lignes) {
  QSaveFile fichier(chemin);
  const QByteArray octets = Octets(lignes);
  return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size() && fichier.commit();
}

bool MontrerApercu(const QString& chemin, QWidget* parent) {
  if (ImpressionHtml::AttendreEtAfficherApercu(chemin, parent, Reglages::Courants().delaiMs)) return true;
  AfficherMessage(kMessageConstitution, 0);
  return false;
}

QString Imprimer(const QStringList& lignes, QWidget* parent) {
  const QString fichier = ChoisirFichier();
  if (fichier.isEmpty() || !Ecrire(fichier, lignes)) {
    // A refused private folder writes nothing; the user is told of the page
    // that could not be made there.
    AfficherMessage(kMessageEcriture + (fichier.isEmpty() ? Chemins::NomDossierTemporairePrive() + QStringLiteral("/Brennix.html") : fichier), 0);
    return QString();
  }
  MontrerApercu(fichier, parent);
  return fichier;
}

}  // namespace PageImprimee
