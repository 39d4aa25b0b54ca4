#include "templates/HoteDocument.h"

#include "core/Chemins.h"
#include "core/HoteEditeurHtml.h"
#include "core/ImpressionHtml.h"
#include "core/Logs.h"
#include "templates/GenerationDocument.h"
#include "templates/SortiesDocument.h"

#include <QDir>

namespace HoteDocument {

namespace {
constexpr int kErreur = 0;
}  // namespace

QString FichierPrevisu() { return Chemins::FichierTemporaire(QStringLiteral("previsu.html")); }

void AfficherApercu(const DocumentGenere& document, bool traitementTexte, HoteEditeurHtml& hote, QWidget* parent) {
  if (traitementTexte) {
    SortiesDocument::AfficherApercu(document);
    return;
  }
  // The form view shows the merged document in a page that has no editing
  // contract: its merged HTML is previewed, as it is filed.
  QString html = EditeurHtml::CkGetHtml(hote);
  if (html.isEmpty()) html = AvecSautsDePage(document.contenuHtml);
  const QString fichier = FichierPrevisu();
  QString erreur;
  if (!ImpressionHtml::EcrirePage(fichier, html, &erreur)) {
    Logs::LogErreur(QStringLiteral("FormNewModeles.ImpressionAperçu"), kErreur,
                    QStringLiteral("Écriture impossible de %1 : %2").arg(fichier, erreur));
    return;
  }
  ImpressionHtml::AfficherApercuFichier(fichier, parent);
}

}  // namespace HoteDocument
