#pragma once
// The campaign screen. Until campaigns are built it only sets a new campaign
// up: its kind, its state and the company filter its recipients come from.

#include <QWidget>

class QLabel;

class FormMailing : public QWidget {
  Q_OBJECT
  // "Mailing", "Phoning" or "Courrier"; empty before a set-up.
  Q_PROPERTY(QString TypeCampagne READ TypeCampagne)
  Q_PROPERTY(QString Etat READ Etat)
  // The company filter the recipients are drawn from.
  Q_PROPERTY(QString Filtre READ Filtre)
  // The campaign last asked for display; 0 before any.
  Q_PROPERTY(int NumCampagne READ NumCampagne)

 public:
  explicit FormMailing(QWidget* parent = nullptr);

  QString TypeCampagne() const { return m_type; }
  QString Etat() const { return m_etat; }
  QString Filtre() const { return m_filtre; }
  int NumCampagne() const { return m_numCampagne; }

 public Q_SLOTS:
  // A new e-mailing, phoning or postal campaign over the companies of
  // Principale::Filtre.
  void TypeMail();
  void TypePhone();
  void TypeAdr();
  // Shows that campaign with its recipients; until campaigns are built it
  // only remembers the number.
  void AfficherCampagne(short numero);

 private:
  void Nouvelle(const QString& type);

  QString m_type;
  QString m_etat;
  QString m_filtre;
  int m_numCampagne = 0;
  QLabel* m_entete;
};
