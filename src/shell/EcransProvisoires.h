#pragma once
// Screens that the guide page opens before their own folders bring them:
// each shows its title and offers what the guide reaches of it. A folder
// that registers the real screen later replaces its stand-in.

#include <QStringList>
#include <QWidget>

// The CSV import: its file box Fic, the analysis and the integration.
class RepriseCSVProvisoire : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QStringList Etapes READ Etapes)

 public:
  explicit RepriseCSVProvisoire(QWidget* parent = nullptr);
  // What was asked of it, in order, with the file named at that moment.
  QStringList Etapes() const { return m_etapes; }

 public Q_SLOTS:
  void AnalyseFichierCSV();
  void Integrer_Click();

 private:
  QStringList m_etapes;
};

// Registers the stand-ins of the screens no folder has registered yet.
void EnregistrerEcransProvisoires();
