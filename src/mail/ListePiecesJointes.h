#pragma once

#include <QListWidget>

class QMimeData;

// The attachment list: the files of one folder, by name; it takes dropped
// files and answers the Delete key.
class ListePiecesJointes : public QListWidget {
  Q_OBJECT

 public:
  explicit ListePiecesJointes(QWidget* parent);
  QString Dossier() const { return m_dossier; }
  void DefinirDossier(const QString& dossier);
  void Rafraichir();
  QStringList Noms() const;

 Q_SIGNALS:
  void FichiersDeposes(const QMimeData* donnees);
  void ToucheRelachee(int touche);

 protected:
  void dragEnterEvent(QDragEnterEvent* evenement) override;
  void dragMoveEvent(QDragMoveEvent* evenement) override;
  void dropEvent(QDropEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  QStringList mimeTypes() const override;

 private:
  QString m_dossier;
};
