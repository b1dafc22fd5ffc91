#include "app/MirlApp.h"
#include "data/Database.h"

CMirlApp theApp;

CMirlApp::CMirlApp() = default;

bool CMirlApp::isAdministrator() const { return m_strJibie == level::kAdmin; }

void CMirlApp::OpenPrintView()
{
    if (m_openPrintView)
        m_openPrintView();
}

void CMirlApp::useSettings(const ConnectionSettings& settings)
{
    m_settings = settings;
    m_strDataRoot = settings.dataRoot;
    Database::closeAll();
    Database::configure(settings);
}

void CMirlApp::clearSession()
{
    m_strYgBianhao.clear();
    m_strYgid.clear();
    m_strYgMing.clear();
    m_strJibie.clear();
    m_strLoginTime.clear();
    m_nLoginRzid = 0;
}
