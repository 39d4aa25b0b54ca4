#pragma once
// The formatting dialogs of the word processor: characters, paragraphs,
// bullets and numbering, tab stops, symbols, a new table and the properties
// of a table. Each reads the selection of a DocumentTx when it opens and
// writes it back only through Appliquer(), which the editor calls when the
// user accepts: a cancelled dialog changes nothing.

#include <QDialog>

class DocumentTx;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QListWidget;
class QSpinBox;
class QTableWidget;

class DialogueFormatTx : public QDialog {
  Q_OBJECT

 public:
  DialogueFormatTx(DocumentTx& document, const QString& titre, QWidget* parent);
 public Q_SLOTS:
  virtual void Appliquer() = 0;

 protected:
  // Puts the fields above the OK and Annuler buttons.
  void Disposer(QLayout* champs);
  DocumentTx& m_document;
};

class DialogueCaracteresTx : public DialogueFormatTx {
  Q_OBJECT
 public:
  DialogueCaracteresTx(DocumentTx& document, QWidget* parent = nullptr);
  void Appliquer() override;
  QFontComboBox* Police() const { return m_police; }
  QDoubleSpinBox* Taille() const { return m_taille; }
  QCheckBox* Gras() const { return m_gras; }
  QCheckBox* Italique() const { return m_italique; }
  QCheckBox* Souligne() const { return m_souligne; }

 private:
  QFontComboBox* m_police;
  QDoubleSpinBox* m_taille;
  QCheckBox* m_gras;
  QCheckBox* m_italique;
  QCheckBox* m_souligne;
};

class DialogueParagrapheTx : public DialogueFormatTx {
  Q_OBJECT
 public:
  DialogueParagrapheTx(DocumentTx& document, QWidget* parent = nullptr);
  void Appliquer() override;
  QComboBox* Alignement() const { return m_alignement; }
  // Millimetres: left, right, first line, space before, space after.
  QDoubleSpinBox* Retrait(int k) const { return m_mesures[k]; }

 private:
  QComboBox* m_alignement;
  QDoubleSpinBox* m_mesures[5];
};

class DialogueListeTx : public DialogueFormatTx {
  Q_OBJECT
 public:
  DialogueListeTx(DocumentTx& document, QWidget* parent = nullptr);
  void Appliquer() override;
  // 0 none, then the bullet and numbering styles.
  QComboBox* Style() const { return m_style; }

 private:
  QComboBox* m_style;
};

class DialogueTabulationsTx : public DialogueFormatTx {
  Q_OBJECT
 public:
  DialogueTabulationsTx(DocumentTx& document, QWidget* parent = nullptr);
  void Appliquer() override;
  // The stops, in millimetres.
  QListWidget* Positions() const { return m_positions; }
  QDoubleSpinBox* Nouvelle() const { return m_nouvelle; }
 public Q_SLOTS:
  void Ajouter();
  void Retirer();

 private:
  QListWidget* m_positions;
  QDoubleSpinBox* m_nouvelle;
};

class DialogueSymboleTx : public DialogueFormatTx {
  Q_OBJECT
 public:
  DialogueSymboleTx(DocumentTx& document, QWidget* parent = nullptr);
  void Appliquer() override;
  QTableWidget* Grille() const { return m_grille; }

 private:
  QTableWidget* m_grille;
};

class DialogueInsertionTableauTx : public DialogueFormatTx {
  Q_OBJECT
 public:
  DialogueInsertionTableauTx(DocumentTx& document, QWidget* parent = nullptr);
  void Appliquer() override;
  QSpinBox* Lignes() const { return m_lignes; }
  QSpinBox* Colonnes() const { return m_colonnes; }

 private:
  QSpinBox* m_lignes;
  QSpinBox* m_colonnes;
};

class DialogueProprietesTableauTx : public DialogueFormatTx {
  Q_OBJECT
 public:
  DialogueProprietesTableauTx(DocumentTx& document, QWidget* parent = nullptr);
  void Appliquer() override;
  // Border and cell padding in points, width in per cent of the text.
  QDoubleSpinBox* Bordure() const { return m_bordure; }
  QDoubleSpinBox* Marge() const { return m_marge; }
  QSpinBox* Largeur() const { return m_largeur; }

 private:
  QDoubleSpinBox* m_bordure;
  QDoubleSpinBox* m_marge;
  QSpinBox* m_largeur;
};
