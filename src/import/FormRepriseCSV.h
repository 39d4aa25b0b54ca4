#pragma once
// The import screen "Reprise des données depuis un fichier Excel ou texte":
// the file to import, what its analysis found (separator, column count,
// header line, preview, the field of each column) and the category given
// to the imported companies. The state and the analysis are plain objects
// (EtatReprise, AnalyseFichier); the window shows them.

#include "import/AnalyseFichier.h"
#include "import/EtatReprise.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class FormRepriseCSV : public QWidget {
  Q_OBJECT

 public:
  explicit FormRepriseCSV(QWidget* parent = nullptr);

  const Reprise::EtatReprise& Etat() const { return m_etat; }
  // The reader of workbooks the analysis hands ".xls" files to.
  void DefinirLecteurClasseur(Reprise::LecteurClasseur lecteur) { m_lecteurClasseur = std::move(lecteur); }

 public Q_SLOTS:
  // Analyses the file named in Fic and shows what it found.
  void AnalyseFichierCSV();
  // The integration of the analysed file (not offered yet: does nothing).
  void Integrer_Click();

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  void Construire();
  void ChargerListeChamps();
  void LireBoites();
  void Afficher();

  Reprise::EtatReprise m_etat;
  Reprise::LecteurClasseur m_lecteurClasseur;
  bool m_listeChargee = false;
  QLineEdit* m_fic = nullptr;
  QLineEdit* m_sepCols = nullptr;
  QLineEdit* m_nbCols = nullptr;
  QLineEdit* m_enteteCols = nullptr;
  QLineEdit* m_categorie = nullptr;
  QLineEdit* m_categorieTrouvee = nullptr;
  QPlainTextEdit* m_previsu = nullptr;
  QListWidget* m_listeChamps = nullptr;
  QListWidget* m_mappage = nullptr;
  QWidget* m_image4 = nullptr;
};

QWidget* NouvelEcranReprise();
