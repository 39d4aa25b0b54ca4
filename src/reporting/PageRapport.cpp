/*
 * Turns the rows of a query already run into the result page, and writes it to the print layer's
 * temporary file. Ecrire obtains the path, then writes the bytes Contenu makes; Contenu writes no
 * file and can be called alone. The rows reach PageResultat through SourceRapport, which hands
 * them over one at a time.
 */
#include "reporting/PageRapport.h"

#include "core/Chemins.h"
#include "core/MessageBox.h"
#include "core/PageImprimee.h"
#include "core/RequeteUtilisateur.h"
#include "reporting/FichierImpression.h"
#include "reporting/PageResultat.h"
#include "reporting/SourceResultat.h"

namespace PageRapport {

namespace {

// The runner's rows as the page writer reads them.
class SourceRapport : public SourceResultat {
 public:
  explicit SourceRapport(const ResultatRequete& resultat) : m_resultat(resultat) {
    for (int c = 0; c < resultat.colonnes.size(); ++c) {
      // value() gives an empty text when the origin lists are shorter than the column list, where
      // [] would read out of range.
      const QString table = resultat.tablesOrigine.value(c);
      const QString origine = resultat.champsOrigine.value(c);
      m_colonnes.append({resultat.colonnes[c], table, origine,
                         EstColonneResultatMonetaire(resultat.colonnes[c], table, origine)});
    }
  }
  QString Erreur() const override { return QString(); }
  const QList<ColonneResultat>& Colonnes() const override { return m_colonnes; }
  // The position only moves forward, so one source serves one page.
  bool Suivante(QVariantList& valeurs) override {
    if (m_ligne >= m_resultat.lignes.size()) return false;
    valeurs = m_resultat.lignes[m_ligne++];
    return true;
  }

 private:
  // Not a copy: the result must outlive the source.
  const ResultatRequete& m_resultat;
  QList<ColonneResultat> m_colonnes;
  qsizetype m_ligne = 0;
};

}  // namespace

QString Chemin() { return Chemins::FichierTemporaire(QString::fromLatin1(FichierImpression::kTempQuorvel)); }

QString Ecrire(const QString& titre, const ResultatRequete& resultat) {
  const QString chemin = FichierImpression::Preparer();
  if (chemin.isEmpty()) {
    AfficherMessage(PageImprimee::kMessageConstitution, 0);
    return QString();
  }
  return FichierImpression::Ecrire(chemin, Contenu(titre, resultat)) ? chemin : QString();
}

QByteArray Contenu(const QString& titre, const ResultatRequete& resultat) {
  SourceRapport source(resultat);
  // The title is escaped here because PageResultat writes it as it stands; the empty second option
  // leaves every row shown.
  QByteArray page = PageResultat(titre.toHtmlEscaped(), source, {ContextePage::Courant(), {}});
  // Added after the finished page, so the notice comes below the footer; 0 adds nothing.
  if (resultat.limiteAtteinte > 0)
    PageImprimee::AjouterLigne(page, QString(QStringLiteral("<font face='Arial' size=2>") +
                                             RequeteUtilisateur::AvisLimite(resultat.limiteAtteinte) + QStringLiteral("</font><br>")));
  return page;
}

}  // namespace PageRapport
