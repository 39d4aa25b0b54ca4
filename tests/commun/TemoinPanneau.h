#pragma once
// Stands for the quick panel: keeps the page it is asked to open, in the
// text form of its NumMenu box.

#include <QString>
#include <QWidget>

class TemoinPanneau : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString NumMenu READ NumMenu WRITE DefinirNumMenu)
 public:
  QString NumMenu() const { return m_numMenu; }
  void DefinirNumMenu(const QString& numero) { m_numMenu = numero; }
 public Q_SLOTS:
  void OuvrirPage(int page) { m_numMenu = QString::number(page); }

 private:
  QString m_numMenu;
};
