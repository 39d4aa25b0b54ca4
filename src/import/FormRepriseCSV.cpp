#include "import/FormRepriseCSV.h"

#include "core/BaseDonnees.h"
#include "core/MessageBox.h"
#include "core/OutilsFenetres.h"
#include "import/ListeChamps.h"
#include "import/NomsImport.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace N = NomsImport::FormRepriseCSV;

// The boxes hold CR LF for the logic; the text box shows "\n".
QString VersBoite(const QString& texte) { return QString(texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QLineEdit* Boite(QWidget* parent, const char* nom) {
  auto* boite = new QLineEdit(parent);
  boite->setObjectName(QLatin1String(nom));
  return boite;
}

class Sablier {
 public:
  Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sablier() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

FormRepriseCSV::FormRepriseCSV(QWidget* parent) : QWidget(parent) {
  setObjectName(QLatin1String(N::Nom));
  setWindowTitle(QStringLiteral("Reprise des données depuis un fichier Excel ou texte"));
  Construire();
  resize(Twips::VersPixels(12000), Twips::VersPixels(9000));
}

void FormRepriseCSV::Construire() {
  auto* disposition = new QVBoxLayout(this);
  auto* titre = new QLabel(QStringLiteral("Importer un fichier MS Excel ou texte"), this);
  QFont gras = titre->font();
  gras.setBold(true);
  gras.setPointSizeF(gras.pointSizeF() * 1.3);
  titre->setFont(gras);
  disposition->addWidget(titre);

  auto* fichier = new QGridLayout;
  fichier->addWidget(new QLabel(QStringLiteral("Fichier à importer"), this), 0, 0);
  m_fic = Boite(this, N::Fic);
  fichier->addWidget(m_fic, 0, 1);
  disposition->addLayout(fichier);

  auto* caracteristiques = new QGroupBox(QStringLiteral("Caractéristiques"), this);
  auto* grille = new QGridLayout(caracteristiques);
  m_sepCols = Boite(caracteristiques, N::SepCols);
  m_sepCols->setToolTip(QStringLiteral(
      "Saisir le caractère de séparation , tab pour tabulation et  RC pour retour chariot(Entrée))"));
  m_nbCols = Boite(caracteristiques, N::NbCols);
  m_enteteCols = Boite(caracteristiques, N::EnteteCols);
  m_image4 = new QWidget(caracteristiques);
  m_image4->setObjectName(QStringLiteral("Image4"));
  grille->addWidget(new QLabel(QStringLiteral("Séparateur"), caracteristiques), 0, 0);
  grille->addWidget(m_sepCols, 0, 1);
  grille->addWidget(new QLabel(QStringLiteral("Nombre de colonnes"), caracteristiques), 0, 2);
  grille->addWidget(m_nbCols, 0, 3);
  grille->addWidget(new QLabel(QStringLiteral("Entête"), caracteristiques), 0, 4);
  grille->addWidget(m_enteteCols, 0, 5);
  grille->addWidget(m_image4, 0, 6);
  disposition->addWidget(caracteristiques);

  m_previsu = new QPlainTextEdit(this);
  m_previsu->setObjectName(QLatin1String(N::Previsu));
  m_previsu->setLineWrapMode(QPlainTextEdit::NoWrap);
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  m_previsu->setFont(fixe);
  disposition->addWidget(m_previsu, 2);

  auto* bas = new QGridLayout;
  bas->addWidget(new QLabel(QStringLiteral("Correspondance des champs"), this), 0, 0);
  m_mappage = new QListWidget(this);
  m_mappage->setObjectName(QLatin1String(N::Mappage));
  m_mappage->setFont(fixe);
  bas->addWidget(m_mappage, 1, 0, 4, 1);
  m_listeChamps = new QListWidget(this);
  m_listeChamps->setObjectName(QLatin1String(N::ListeChamps));
  bas->addWidget(m_listeChamps, 1, 1, 4, 1);
  auto* categories = new QGroupBox(QStringLiteral("Sélection d'une catégorie"), this);
  auto* grilleCategories = new QGridLayout(categories);
  m_categorie = Boite(categories, N::Categorie);
  m_categorieTrouvee = Boite(categories, N::CategorieTrouvee);
  grilleCategories->addWidget(new QLabel(QStringLiteral("Catégorie"), categories), 0, 0);
  grilleCategories->addWidget(m_categorie, 0, 1);
  grilleCategories->addWidget(new QLabel(QStringLiteral("Catégorie trouvée"), categories), 1, 0);
  grilleCategories->addWidget(m_categorieTrouvee, 1, 1);
  bas->addWidget(categories, 1, 2);
  bas->setColumnStretch(0, 3);
  bas->setColumnStretch(1, 1);
  bas->setColumnStretch(2, 1);
  disposition->addLayout(bas, 2);
}

void FormRepriseCSV::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (m_listeChargee) return;
  m_listeChargee = true;
  Fenetres::CentrerSurPrincipaleALOuverture(this);
  QCoreApplication::processEvents();
  ChargerListeChamps();
}

void FormRepriseCSV::ChargerListeChamps() {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  m_etat.ListeChamps = Reprise::ListeChamps(*base, Reprise::LibellesPersonnalises());
  Afficher();
}

void FormRepriseCSV::LireBoites() {
  m_etat.Fic = m_fic->text();
  m_etat.SepCols = m_sepCols->text();
  m_etat.NbCols = m_nbCols->text();
  m_etat.EnteteCols = m_enteteCols->text();
  m_etat.Categorie = m_categorie->text();
  m_etat.CategorieTrouvee = m_categorieTrouvee->text();
}

void FormRepriseCSV::Afficher() {
  m_fic->setText(m_etat.Fic);
  m_sepCols->setText(m_etat.SepCols);
  m_nbCols->setText(m_etat.NbCols);
  m_enteteCols->setText(m_etat.EnteteCols);
  m_categorie->setText(m_etat.Categorie);
  m_categorieTrouvee->setText(m_etat.CategorieTrouvee);
  m_previsu->setPlainText(VersBoite(m_etat.Previsu));
  m_sepCols->setEnabled(m_etat.ReglagesTexte);
  m_nbCols->setEnabled(m_etat.ReglagesTexte);
  m_image4->setEnabled(m_etat.ReglagesTexte);
  m_listeChamps->clear();
  m_listeChamps->addItems(m_etat.ListeChamps);
  m_mappage->clear();
  m_mappage->addItems(m_etat.Mappage);
}

void FormRepriseCSV::AnalyseFichierCSV() {
  if (!m_listeChargee) {
    m_listeChargee = true;
    ChargerListeChamps();
  }
  LireBoites();
  QString erreur;
  {
    Sablier sablier;
    QCoreApplication::processEvents();
    erreur = Reprise::AnalyseFichier(m_lecteurClasseur).Analyser(m_etat);
  }
  if (!erreur.isEmpty()) {
    AfficherMessage(erreur, 0);
    return;
  }
  Afficher();
}

void FormRepriseCSV::Integrer_Click() {}

QWidget* NouvelEcranReprise() { return new FormRepriseCSV; }
