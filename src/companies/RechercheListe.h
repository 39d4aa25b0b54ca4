#pragma once
// The controls above the company tree that choose what it shows: the search
// box with its magnifier and the suggestions that drop down under it, and
// the grouping list under the grouping box.

#include "companies/SuggestionsRecherche.h"

#include <QObject>
#include <QStringList>

class FormProspect;
class QLabel;
class QLineEdit;
class QListWidget;

class RechercheListe : public QObject {
  Q_OBJECT

 public:
  // The grouping list's entries: the caption shown, and the grouping key
  // each entry holds (Qt::UserRole).
  struct EntreeTri {
    QString libelle;
    QString cle;
  };
  static const QList<EntreeTri>& EntreesTri();
  // The caption of a grouping key; the key itself when no entry has it.
  static QString LibelleTri(const QString& cle);

  explicit RechercheListe(FormProspect& ecran);

  QLabel* Loupe() const { return m_loupe; }
  QListWidget* Sugest() const { return m_sugest; }
  QListWidget* ListeTri() const { return m_listeTri; }
  QLineEdit* TriePar() const { return m_triePar; }
  QLabel* Image4() const { return m_image4; }
  SuggestionsRecherche& Suggestions() { return m_suggestions; }
  // Height given to the suggestion list by the last proposal, in twips.
  int HauteurSugestTwips() const { return m_hauteurSugest; }
  // Fills the suggestion list from the company-name cache.
  void ChargerSuggestions();

  void Recherche_GotFocus();
  void Recherche_KeyUp(int touche);
  void Sugest_Click(int index);
  void Loupe_Click();
  void Loupe_DblClick();
  void ListeTri_Click(int index);
  void ListeTri_LostFocus();
  void Image4_Click();
  void MasquerSuggestions();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void PlacerSous(QWidget* liste, QWidget* boite, int hauteurTwips);

  FormProspect& m_ecran;
  SuggestionsRecherche m_suggestions;
  QLabel* m_loupe;
  QListWidget* m_sugest;
  QListWidget* m_listeTri;
  QLineEdit* m_triePar;
  QLabel* m_image4;
  int m_hauteurSugest = 0;
  bool m_finDoubleClic = false;
};
