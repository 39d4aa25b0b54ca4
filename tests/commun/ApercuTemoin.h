#pragma once
// The print layer's engine of the tests: records the files it is given to
// load and the previews it opens, counts the engines alive, and may never be
// ready. Installed for the life of the object; the QTextDocument engine comes
// back after it.

#include "core/ImpressionHtml.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <memory>

class ApercuTemoin {
 public:
  struct Etat {
    bool pret = true;
    QStringList fichiers;
    int apercus = 0;
    int vivants = 0;
  };

  explicit ApercuTemoin(bool pret = true) : m_etat(std::make_shared<Etat>()) {
    m_etat->pret = pret;
    ImpressionHtml::DefinirFabrique([etat = m_etat] { return std::make_unique<Moteur>(etat); });
  }
  ~ApercuTemoin() { ImpressionHtml::DefinirFabrique(nullptr); }
  ApercuTemoin(const ApercuTemoin&) = delete;
  ApercuTemoin& operator=(const ApercuTemoin&) = delete;

  const QStringList& Fichiers() const { return m_etat->fichiers; }
  int Apercus() const { return m_etat->apercus; }
  // Engines still waiting for their page or showing it.
  int Vivants() const { return m_etat->vivants; }
  void DefinirPret(bool pret) { m_etat->pret = pret; }

  // The lines of a written page, its character references read back.
  static QStringList Lignes(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) return {QStringLiteral("<absent>")};
    QString texte = QString::fromLatin1(fichier.readAll());
    static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
    QString lu;
    qsizetype depuis = 0;
    for (auto m = reference.globalMatch(texte); m.hasNext();) {
      const QRegularExpressionMatch r = m.next();
      lu += texte.mid(depuis, r.capturedStart() - depuis);
      const char32_t c = r.captured(1).toUInt();
      lu += QString::fromUcs4(&c, 1);
      depuis = r.capturedEnd();
    }
    lu += texte.mid(depuis);
    QStringList lignes = lu.split(QStringLiteral("\r\n"));
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    return lignes;
  }

 private:
  class Moteur : public ImpressionHtml::Moteur {
   public:
    explicit Moteur(std::shared_ptr<Etat> etat) : m_etat(std::move(etat)) { ++m_etat->vivants; }
    ~Moteur() override { --m_etat->vivants; }
    void Charger(const QString& fichier, std::function<void()> pret) override {
      m_etat->fichiers << fichier;
      if (m_etat->pret) pret();
    }
    void ChargerTexte(const QString&, std::function<void()> pret) override {
      if (m_etat->pret) pret();
    }
    void Apercu(QWidget*) override { ++m_etat->apercus; }
    bool Imprimer(QPrinter&) override { return m_etat->pret; }

   private:
    std::shared_ptr<Etat> m_etat;
  };

  std::shared_ptr<Etat> m_etat;
};
