#pragma once
// The settings dialog. Only what the rest of the program calls of it exists
// yet: it opens on a page, whose caption it shows when the page is known.

#include <QWidget>

class QLabel;

class FormParametres : public QWidget {
  Q_OBJECT
  // The page shown.
  Q_PROPERTY(int Page READ Page)

 public:
  explicit FormParametres(QWidget* parent = nullptr);

  int Page() const { return m_page; }
  // Caption of a page; empty for a page not yet built.
  static QString LibellePage(int page);

 public Q_SLOTS:
  void AfficherParam(int page);

 private:
  int m_page = 0;
  QLabel* m_libelle;
};

void EnregistrerFenetresParametres();
