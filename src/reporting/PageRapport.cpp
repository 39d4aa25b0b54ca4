#include "reporting/PageRapport.h"

#include "core/Chemins.h"
#include "core/ImpressionHtml.h"
#include "core/RequeteUtilisateur.h"

#include <QUrl>

namespace PageRapport {

QString Chemin() { return Chemins::DossierTemporairePrive() + u'/' + QLatin1String(kFichier); }

QString LienSociete(const QString& raisonSociale) {
  return u'#' + QString::fromLatin1(QUrl::toPercentEncoding(raisonSociale));
}

QString SocieteDuLien(const QString& lien) {
  const qsizetype diese = lien.indexOf(u'#');
  if (diese < 0) return QString();
  return QUrl::fromPercentEncoding(lien.mid(diese + 1).toUtf8());
}

QString Ecrire(const QString& titre, const ResultatRequete& resultat) {
  if (Chemins::DossierTemporairePrive().isEmpty()) return QString();
  QString page = QStringLiteral("<html><head><title>%1</title></head>\r\n<body>\r\n<h3>%1</h3>\r\n<table border=\"1\" "
                                "cellspacing=\"0\" cellpadding=\"2\">\r\n<tr>")
                     .arg(titre.toHtmlEscaped());
  int colonneSociete = -1;
  for (int c = 0; c < resultat.colonnes.size(); ++c) {
    page += QStringLiteral("<th>%1</th>").arg(resultat.colonnes[c].toHtmlEscaped());
    if (colonneSociete < 0 && resultat.colonnes[c].compare(u"RaisonSociale", Qt::CaseInsensitive) == 0)
      colonneSociete = c;
  }
  page += QStringLiteral("</tr>\r\n");
  for (const QVariantList& ligne : resultat.lignes) {
    page += QStringLiteral("<tr>");
    for (int c = 0; c < ligne.size(); ++c) {
      const QString valeur = ligne[c].isValid() ? ligne[c].toString() : QString();
      if (c == colonneSociete && !valeur.isEmpty())
        page += QStringLiteral("<td><a href=\"%1\">%2</a></td>")
                    .arg(LienSociete(valeur).toHtmlEscaped(), valeur.toHtmlEscaped());
      else
        page += QStringLiteral("<td>%1</td>").arg(valeur.toHtmlEscaped());
    }
    page += QStringLiteral("</tr>\r\n");
  }
  page += QStringLiteral("</table>\r\n");
  if (resultat.limiteAtteinte > 0)
    page += QStringLiteral("<p>%1</p>\r\n").arg(RequeteUtilisateur::AvisLimite(resultat.limiteAtteinte));
  page += QStringLiteral("</body></html>\r\n");
  const QString chemin = Chemin();
  return ImpressionHtml::EcrirePage(chemin, page) ? chemin : QString();
}

}  // namespace PageRapport
