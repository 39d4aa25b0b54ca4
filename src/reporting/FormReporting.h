#pragma once
// The reports screen. Until its designer is built it loads a saved report
// by name: its SQL into the box Requete, its rows into the table Resultat.

#include <QWidget>

class QPlainTextEdit;
class QTableWidget;

class FormReporting : public QWidget {
  Q_OBJECT

 public:
  explicit FormReporting(QWidget* parent = nullptr);

 public Q_SLOTS:
  // Loads and runs the saved query of that name; nothing when there is none.
  void AfficherRapport(const QString& nom);

 private:
  QPlainTextEdit* m_requete;
  QTableWidget* m_resultat;
};
