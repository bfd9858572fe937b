import sys; open(sys.argv[4],'w').write('x')
