#pragma once
// One template in memory: a row of Modeles. Its kind code (TypeModele) says
// what the content holds: 0 e-mail, 1 and 2 HTML document, 3 phoning script
// (all HTML pages), 4 and 5 word-processor document (RTF), 6 SMS (plain text).

#include <QObject>
#include <QString>

namespace TypesModele {
constexpr qint16 Email = 0;
constexpr qint16 DocumentHtml = 1;
constexpr qint16 DocumentHtml2 = 2;
constexpr qint16 Phoning = 3;
constexpr qint16 DocumentTx = 4;
constexpr qint16 DocumentTx2 = 5;
constexpr qint16 Sms = 6;
}  // namespace TypesModele

class Modele : public QObject {
  Q_OBJECT

 public:
  explicit Modele(QObject* parent = nullptr) : QObject(parent) {}

  QString NomModele() const { return m_nomModele; }
  void DefinirNomModele(const QString& nom) { m_nomModele = nom; }
  qint32 Num() const { return m_num; }
  void DefinirNum(qint32 num) { m_num = num; }
  QString Utilisateur() const { return m_utilisateur; }
  void DefinirUtilisateur(const QString& utilisateur) { m_utilisateur = utilisateur; }
  qint16 TypeModele() const { return m_typeModele; }
  void DefinirTypeModele(qint16 type) { m_typeModele = type; }
  QString Contenu() const { return m_contenu; }
  void DefinirContenu(const QString& contenu) { m_contenu = contenu; }
  QString Sujet() const { return m_sujet; }
  void DefinirSujet(const QString& sujet) { m_sujet = sujet; }

  // Writes the template into the row of its name (SaveModele); Saved follows
  // a successful write. The row's user becomes the current user.
  bool Save();
  // "HtmlDocument" for kinds 0 to 3, "TxDocument" for 4 and 5, else "".
  QString GetDocType() const;

 Q_SIGNALS:
  void Saved();

 private:
  QString m_nomModele;
  qint32 m_num = 0;
  QString m_utilisateur;
  qint16 m_typeModele = 0;
  QString m_contenu;
  QString m_sujet;
};
