#pragma once
// The document generator. Until generation is built it keeps what a caller
// sets before it renders (company, contact, addressee, template) and the
// renderings asked of it.

#include <QStringList>
#include <QWidget>

class QLabel;

class FormGenerDoc : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 NumSoc MEMBER m_numSoc)
  // 0: no contact.
  Q_PROPERTY(qint64 NumContact MEMBER m_numContact)
  // The addressee's name.
  Q_PROPERTY(QString NomContact MEMBER m_nomContact)
  Q_PROPERTY(QString NomModeleChoisi MEMBER m_nomModele)
  // One line per rendering asked: the template, the company and the contact.
  Q_PROPERTY(QStringList Rendus READ Rendus)

 public:
  explicit FormGenerDoc(QWidget* parent = nullptr);
  QStringList Rendus() const { return m_rendus; }

 public Q_SLOTS:
  // Renders the named template for the company and contact set.
  void RendreModele(bool apercu);

 private:
  qint64 m_numSoc = 0;
  qint64 m_numContact = 0;
  QString m_nomContact;
  QString m_nomModele;
  QStringList m_rendus;
  QLabel* m_libelle;
};
