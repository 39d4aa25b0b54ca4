#pragma once
// The button bar of the word-processor surface: the font and its size, bold,
// italic and underline, the four alignments, bullets and numbering, and the
// left indent one step less or more. Each acts on the selection of the
// editor (or the paragraphs it touches) and gives the focus back to the
// text; the controls follow the caret's formats.

#include <QWidget>

class EditeurTx;
class QComboBox;
class QFontComboBox;
class QToolButton;

class BarreBoutonsTx : public QWidget {
  Q_OBJECT

 public:
  explicit BarreBoutonsTx(EditeurTx& editeur, QWidget* parent = nullptr);

  // The step of "Diminuer le retrait" and "Augmenter le retrait": 1.25 cm.
  static constexpr double PasRetraitTwips = 708.75;

  QFontComboBox* Police() const { return m_police; }
  QComboBox* Taille() const { return m_taille; }
  // A button by its object name: "Gras", "Italique", "Souligne", "AGauche",
  // "Centrer", "ADroite", "Justifier", "Puces", "Numeros", "MoinsRetrait",
  // "PlusRetrait".
  QToolButton* Bouton(const QString& nom) const;

 public Q_SLOTS:
  // The controls from the caret's character and paragraph formats.
  void Actualiser();

 private:
  QToolButton* NouveauBouton(const char* nom, const char* bulle, const char* icone, const char* texte,
                             bool cochable);
  void Liste(int style);
  void Retrait(int sens);
  void Rendre();

  EditeurTx& m_editeur;
  QFontComboBox* m_police;
  QComboBox* m_taille;
  bool m_actualisation = false;
};
