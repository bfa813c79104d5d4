velmora_test(pruebas_login
  CredentialsStorageTest.cpp)
