#pragma once
// The capture browser as the company card sees it: its address box, and the
// addresses it was asked to open, recorded instead of loaded (the browser's
// own tests are the import's, against a local site).

#include <QBoxLayout>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

class CaptureDouble : public QWidget {
  Q_OBJECT

 public:
  explicit CaptureDouble(QWidget* parent = nullptr) : QWidget(parent) {
    auto* adresse = new QLineEdit(this);
    adresse->setObjectName(QStringLiteral("AdresseURL"));
    (new QVBoxLayout(this))->addWidget(adresse);
  }
  QStringList ouvertes;

 public Q_SLOTS:
  void OuvrirAdresse(const QString& adresse) {
    findChild<QLineEdit*>(QStringLiteral("AdresseURL"))->setText(adresse);
    ouvertes << adresse;
  }
};
