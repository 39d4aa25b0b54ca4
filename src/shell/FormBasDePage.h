#pragma once
// The bottom bar of the main window. For now it carries the status line that
// the rest of the program writes its progress and notices to.

#include <QWidget>

class QLabel;
class QLineEdit;

class FormBasDePage : public QWidget {
  Q_OBJECT

 public:
  explicit FormBasDePage(QWidget* parent = nullptr);

  QString InfoSysteme() const;
  QString DernierFil() const;

 public Q_SLOTS:
  // Shows the text on the status line at once; silent in the background
  // instance.
  void AfficherInfo(const QString& texte);
  // Adds a line of the user to the shared feed beside the database and to
  // the feed box.
  void EcrireLog(const QString& texte);

 private:
  QLineEdit* m_infoSysteme;
  QLabel* m_fil;
};
