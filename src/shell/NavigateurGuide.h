#pragma once

#include <QTextBrowser>
#include <QUrl>

// The embedded browser of the guide page: every navigation first uncovers
// it, and each document it completes is told with its address.
class NavigateurGuide : public QTextBrowser {
  Q_OBJECT

 public:
  explicit NavigateurGuide(QWidget* parent = nullptr);
  // The address shown, fragment included ("" before any navigation).
  QString Adresse() const { return m_adresse.toString(); }

 Q_SIGNALS:
  void DebutTelechargement();
  void DocumentComplet(const QString& adresse);

 protected:
  void doSetSource(const QUrl& adresse, QTextDocument::ResourceType type) override;

 private:
  QUrl m_adresse;
};
